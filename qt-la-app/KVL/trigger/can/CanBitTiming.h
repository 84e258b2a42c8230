#pragma once
// The CAN bit timing as the analyzer takes it: bit times and sample
// positions in samples of the capture's sample rate, rounded to the nearest
// whole sample. A rate of 0 (or no sample rate) gives 0 samples, and a
// count beyond the 16-bit field is held at 65535 rather than wrapped.
#include <cstdint>

namespace CanBitTiming {

constexpr uint16_t kMaxCount = 65535;

// Samples in one bit: sampleRate / bitRate, 0 when either is not positive.
double SamplesPerBit(double sampleRate, double bitRate);
// x rounded half up, held to 0..65535; NaN and negatives give 0.
uint16_t Count(double samples);
// The sample point the bit timing uses: the stored percentage when it is one
// the page offers (70 to 80), else 80.
uint32_t EffectiveSamplePoint(uint32_t percent);

}  // namespace CanBitTiming
