#pragma once

#include <cstdint>

#include "LineCapture.h"

// Serial PSRAM traffic on a LineCapture: line 0 CS, 1 CLK, 2 DQS1, 3 to 18
// D0 to D15, 19 DQS2. A clock is 2 * half samples; bytes and words are put
// on the data lines half a clock before the edge that takes them.
class PsramTestBus {
 public:
  explicit PsramTestBus(int64_t half = 4) : capture(1u), half_(half) {}  // CS high

  void Begin() {
    capture.Wait(half_);
    capture.Set(0, false);
    capture.Wait(half_);
  }
  void End(int64_t idle = 20) {
    capture.Wait(half_);
    capture.Set(0, true);
    capture.Wait(idle);
  }
  // One CLK period with value on the data lines at its rising edge.
  void Clock(uint32_t value, int width = 8) {
    capture.Wait(1);  // the lines hold past the previous falling edge
    Data(value, width);
    capture.Wait(half_ - 1);
    capture.Set(1, true);
    capture.Wait(half_);
    capture.Set(1, false);
  }
  // DDR: value on the rising edge, second on the falling edge.
  void ClockDdr(uint32_t first, uint32_t second) {
    capture.Wait(1);
    Data(first, 8);
    capture.Wait(half_ - 1);
    capture.Set(1, true);
    capture.Wait(1);
    Data(second, 8);
    capture.Wait(half_ - 1);
    capture.Set(1, false);
  }
  // One DQS1 (or DQS2) strobe with value on the data lines from its rise.
  void Strobe(uint32_t value, int width = 8, int line = 2) {
    Data(value, width);
    capture.Wait(1);
    capture.Set(line, true);
    capture.Wait(half_);
    capture.Set(line, false);
    capture.Wait(half_ - 1);
  }
  void Data(uint32_t value, int width) { capture.SetField(((1u << width) - 1) << 3, value << 3); }
  void Wait(int64_t samples) { capture.Wait(samples); }
  int64_t Now() const { return capture.Now(); }
  void Finish() { capture.Finish(40); }

  LineCapture capture;

 private:
  int64_t half_;
};
