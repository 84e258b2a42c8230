#pragma once

#include <cstdint>

namespace zqparams {

// Time as the controllers wait on the device: a millisecond tick and a
// sleep. The system clock is the default; tests run the waits on a clock
// of their own so that a six-second time-out costs nothing.
class ControllerClock {
 public:
  virtual ~ControllerClock() = default;
  virtual uint64_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;

  static ControllerClock& System();
};

}  // namespace zqparams
