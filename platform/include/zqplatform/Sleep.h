#pragma once

#include <cstdint>

// The one sleep of the device libraries. Every fixed wait of the device
// protocols (after a boot download, FPGA hand-shakes, flash erase polls) goes
// through it so that tests can run the same code paths quickly: the
// environment variable ZQ_SLEEP_SCALE (a factor, e.g. 0.01; read once) or
// setSleepScale multiplies every duration.
namespace zqplatform {

void sleepMs(uint32_t milliseconds);

// Overrides ZQ_SLEEP_SCALE for this process; negative values count as 0.
void setSleepScale(double factor);

double sleepScale();

// Milliseconds of a monotonic clock, for time-outs.
uint64_t monotonicMs();

}  // namespace zqplatform
