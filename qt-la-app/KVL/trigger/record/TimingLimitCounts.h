#pragma once
// The rate-dependent counts of the protocol trigger images. Bus timing
// limits are kept in units of 5 ns and reach the analyzer as whole sample
// periods of the capture rate; time-outs reach it as trigger-clock periods.
// Integer arithmetic throughout, so every rate (none, odd, huge) gives a
// count and a count decodes to the shortest limit that encodes to it again.
#include <cstdint>

namespace TimingLimitCounts {

// The rate the counts are taken at: 200 MHz stands in for no rate.
int64_t EffectiveRate(int64_t sampleRate);
// Whole sample periods in limit x 5 ns, rounded down; a limit that is
// checked (not 0) gives at least 1 and at most 65535.
uint16_t LimitToSamples(uint16_t limit5ns, int64_t sampleRate);
// The inverse: the shortest limit in 5 ns units that spans count sample
// periods (0 stays 0, at most 65535).
uint16_t SamplesToLimit(uint16_t count, int64_t sampleRate);
// Trigger-clock periods in a time-out, saturated to the 24 bits that carry it.
uint32_t TimeoutToClockCount24(uint32_t timeoutNs, int64_t sampleRate);
// A stored count taken at one rate, re-derived for another.
uint16_t Rescale(uint16_t count, int64_t fromRate, int64_t toRate);

}  // namespace TimingLimitCounts
