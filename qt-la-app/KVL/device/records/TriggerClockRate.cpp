#include "records/TriggerClockRate.h"

namespace records {

quint64 TriggerClockRate(quint64 sampleRate) {
  if (sampleRate == 0) return 10000;
  if (sampleRate <= 200000000ull) return sampleRate;
  if (sampleRate >= 10000000000ull) return 333000000ull;
  if (sampleRate % 250000000ull == 0) return 250000000ull;
  if (sampleRate % 300000000ull == 0) return 300000000ull;
  return 333000000ull;
}

}  // namespace records
