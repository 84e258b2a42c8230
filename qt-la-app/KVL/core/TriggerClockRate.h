#pragma once
// Clock of the device's trigger engine for a sample rate, in Hz. Timer tick
// counts and the time steps of the trigger pages derive from it, and so do
// the captured time-stamp records: one record tick lasts
// 1e12 / TriggerClockRate(rate) ps and holds rate / TriggerClockRate(rate)
// samples.
#include <cstdint>

uint64_t TriggerClockRate(uint64_t sampleRate);

// Whole trigger-clock periods in a time in ns (rounded down), and the
// shortest time in ns that holds that many periods; the two are each
// other's inverse, so a decoded time encodes to the same count again.
uint64_t NsToTriggerTicks(uint64_t ns, uint64_t sampleRate);
uint64_t TriggerTicksToNs(uint64_t ticks, uint64_t sampleRate);
