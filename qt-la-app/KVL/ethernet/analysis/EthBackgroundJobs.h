#pragma once

#include <functional>
#include <memory>

struct EthRptReleaseBundle;

// The process-wide runner of background jobs: the analysis of a capture and
// the freeing of large packet lists and results run on threads of their own,
// which are joined when the application shuts down.

// Runs `job` on a new thread; inline when the runner is stopping or no
// thread can be started. A job that throws is logged, not fatal.
void RunBackgroundJob(std::function<void()> job);

// Deletes the bundle on a background thread; a null bundle does nothing.
void DeleteInBackground(std::unique_ptr<EthRptReleaseBundle> bundle);

// The exit routine: from now on jobs run inline; waits for every running job.
// Registered by the first RunBackgroundJob.
void StopBackgroundJobs();

// True once StopBackgroundJobs has begun; long jobs treat it as a cancel.
bool background_jobs_stopping();
