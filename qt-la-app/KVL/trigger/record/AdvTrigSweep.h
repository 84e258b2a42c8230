#pragma once
// The timer and counter sweep of repeated captures: after every capture of
// a repeated run the first timer, the first counter or both of a protocol
// (clause) trigger take the next value of a range, in steps or at random,
// and the sent command image is repacked. When the series is used up the
// repeated capture stops, unless "Manual Stop Only" starts it over.
//
// The parameters live in "UserEnv_PA.zqr" of the document folder; the
// sweep state is one per process, touched only from the GUI thread.
#include <cstdint>
#include <functional>

struct LaTrigRecord;

struct AdvTrigParams {
  int64_t timeLower = 0;  // ns; stored under "AdvTrig_TimeMax"
  int64_t timeUpper = 0;  // ns; stored under "AdvTrig_TimeMin"
  int64_t timeStep = 0;   // ns
  int32_t countMin = 0;
  int32_t countMax = 0;
  int32_t flags = 0;
  int32_t timeRandCount = 0;
  int32_t countRandCount = 0;

  static constexpr int32_t kAdjustTimer = 1;
  static constexpr int32_t kAdjustCounter = 2;
  static constexpr int32_t kRandomTimer = 4;
  static constexpr int32_t kRandomCounter = 8;
  static constexpr int32_t kManualStop = 16;
};

// All zero when there is no document folder or the file cannot be opened.
AdvTrigParams LoadAdvTrigParams();
void SaveAdvTrigParams(const AdvTrigParams& params);

// One step of the sweep on the command image of a protocol trigger and its
// record; first = the start of a repeated capture. False ends the
// repeated capture.
bool AdvTrigStep(uint8_t* blob, int length, LaTrigRecord* record, bool first);
// The sweep itself: with params the series starts over with them.
bool AdvTrigAdvance(LaTrigRecord* record, const AdvTrigParams* params);

// Where random values come from: a generator of 32-bit numbers seeded once
// at the start of each series (with the clock's seconds by default). Tests
// put their own; null restores the default.
void SetAdvTrigRandomSource(std::function<void(uint64_t seed)> seed, std::function<uint32_t()> next);
void SetAdvTrigClock(std::function<uint64_t()> seconds);
// Forgets the process's sweep state.
void ResetAdvTrigSweep();
