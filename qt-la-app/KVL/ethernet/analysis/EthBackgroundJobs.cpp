#include "ethernet/analysis/EthBackgroundJobs.h"

#include "ethernet/analysis/EthRptReleaseBundle.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct RunningJob {
  std::shared_ptr<std::thread> thread;
  std::shared_ptr<std::atomic<int>> done;
};

struct JobRegistry {
  std::mutex lock;
  std::vector<RunningJob> jobs;
  std::atomic<bool> stopping{false};
  bool registered = false;
};

JobRegistry& Registry() {
  // Never destroyed: the exit routine may run after static destructors
  // have begun, and a destroyed registry would hold joinable threads.
  static JobRegistry* registry = new JobRegistry;
  return *registry;
}

// A job runs on a thread nobody waits on for its outcome, so an exception
// would otherwise end the whole program.
void RunGuarded(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& e) {
    qWarning("Ethernet background job failed: %s", e.what());
  } catch (...) {
    qWarning("Ethernet background job failed with an unknown exception");
  }
}

void StopAtExit() { StopBackgroundJobs(); }

}  // namespace

void RunBackgroundJob(std::function<void()> job) {
  JobRegistry& registry = Registry();
  std::unique_lock<std::mutex> guard(registry.lock);
  for (auto it = registry.jobs.begin(); it != registry.jobs.end();) {
    if (it->done->load()) {
      if (it->thread->joinable()) it->thread->join();
      it = registry.jobs.erase(it);
    } else {
      ++it;
    }
  }
  if (!registry.registered) {
    registry.registered = true;
    if (QCoreApplication::instance())
      qAddPostRoutine(StopAtExit);
    else
      std::atexit(StopAtExit);
  }
  if (registry.stopping.load()) {
    guard.unlock();
    RunGuarded(job);
    return;
  }
  // One shared copy of the callable: whatever the job releases (a bundle it
  // deletes) is released on its thread, not when this call returns.
  auto shared_job = std::make_shared<std::function<void()>>(std::move(job));
  auto done = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::thread> thread;
  try {
    thread = std::make_shared<std::thread>([shared_job, done] {
      RunGuarded(*shared_job);
      done->store(1);
    });
  } catch (const std::exception&) {
    guard.unlock();
    RunGuarded(*shared_job);
    return;
  }
  registry.jobs.push_back({std::move(thread), std::move(done)});
}

void DeleteInBackground(std::unique_ptr<EthRptReleaseBundle> bundle) {
  if (!bundle) return;
  std::shared_ptr<EthRptReleaseBundle> owned(std::move(bundle));
  RunBackgroundJob([held = std::move(owned)]() mutable { held.reset(); });
}

void StopBackgroundJobs() {
  JobRegistry& registry = Registry();
  registry.stopping.store(true);
  std::vector<RunningJob> taken;
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    taken.swap(registry.jobs);
  }
  for (RunningJob& entry : taken)
    if (entry.thread->joinable()) entry.thread->join();
}

bool background_jobs_stopping() { return Registry().stopping.load(); }
