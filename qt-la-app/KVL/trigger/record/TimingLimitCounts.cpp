#include "trigger/record/TimingLimitCounts.h"

#include "core/TriggerClockRate.h"

namespace TimingLimitCounts {

namespace {

using u128 = unsigned __int128;
constexpr uint64_t kNsPerSecond = 1000000000ull;

}  // namespace

int64_t EffectiveRate(int64_t sampleRate) { return sampleRate > 0 ? sampleRate : 200000000; }

uint16_t LimitToSamples(uint16_t limit5ns, int64_t sampleRate) {
  if (limit5ns == 0) return 0;
  const u128 samples = u128(limit5ns) * 5u * uint64_t(EffectiveRate(sampleRate)) / kNsPerSecond;
  if (samples < 1) return 1;
  return samples > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(samples);
}

uint16_t SamplesToLimit(uint16_t count, int64_t sampleRate) {
  if (count == 0) return 0;
  const u128 den = u128(5u) * uint64_t(EffectiveRate(sampleRate));
  const u128 limit = (u128(count) * kNsPerSecond + den - 1) / den;
  if (limit < 1) return 1;
  return limit > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(limit);
}

uint32_t TimeoutToClockCount24(uint32_t timeoutNs, int64_t sampleRate) {
  const uint64_t count = NsToTriggerTicks(timeoutNs, uint64_t(EffectiveRate(sampleRate)));
  return count > 0xFFFFFFu ? 0xFFFFFFu : uint32_t(count);
}

uint16_t Rescale(uint16_t count, int64_t fromRate, int64_t toRate) {
  return LimitToSamples(SamplesToLimit(count, fromRate), toRate);
}

}  // namespace TimingLimitCounts
