#pragma once

#include "SampleTruth.h"

// The capture engine of a simulated analyzer: real-looking traffic on its
// channels at the rate the settings encode. I2C writes (100 kHz, open-drain
// idle high), SPI mode 0 transfers (1 MHz, select low while active), UART
// 8N1 at 115200 baud and a sample counter on the upper channels.
namespace simanalyzer {

class CaptureEngine {
 public:
  // The same settings and seed always give the same capture.
  static SampleTruth capture(const CaptureSettings& settings, uint32_t seed = 1);
};

}  // namespace simanalyzer
