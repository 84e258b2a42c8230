#include "trigger/can/CanBitTiming.h"

#include <cmath>

namespace CanBitTiming {

double SamplesPerBit(double sampleRate, double bitRate) {
  if (!(sampleRate > 0) || !(bitRate > 0)) return 0;
  return sampleRate / bitRate;
}

uint16_t Count(double samples) {
  const double x = samples + 0.5;
  // Compared before the conversion: a double beyond the field does not
  // become an integer at all.
  if (!(x >= 1)) return 0;
  if (x >= double(kMaxCount)) return kMaxCount;
  return uint16_t(std::trunc(x));
}

uint32_t EffectiveSamplePoint(uint32_t percent) { return percent >= 70 && percent <= 80 ? percent : 80; }

}  // namespace CanBitTiming
