#include "core/TriggerClockRate.h"

uint64_t TriggerClockRate(uint64_t sampleRate) {
  if (sampleRate == 0) return 10000;
  if (sampleRate <= 200000000ull) return sampleRate;
  if (sampleRate >= 10000000000ull) return 333000000ull;
  if (sampleRate % 250000000ull == 0) return 250000000ull;
  if (sampleRate % 300000000ull == 0) return 300000000ull;
  return 333000000ull;
}

uint64_t NsToTriggerTicks(uint64_t ns, uint64_t sampleRate) {
  const unsigned __int128 clock = TriggerClockRate(sampleRate);
  return uint64_t((static_cast<unsigned __int128>(ns) * clock) / 1000000000u);
}

uint64_t TriggerTicksToNs(uint64_t ticks, uint64_t sampleRate) {
  const unsigned __int128 clock = TriggerClockRate(sampleRate);
  return uint64_t((static_cast<unsigned __int128>(ticks) * 1000000000u + clock - 1) / clock);
}
