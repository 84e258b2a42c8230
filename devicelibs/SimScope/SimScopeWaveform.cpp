#include "SimScopeWaveform.h"

#include <cmath>

namespace simscope {

uint8_t WaveformSample(int channel, int index) {
  const double period = 50.0 * (channel + 1);
  const double value = 128.0 + 100.0 * std::sin(2.0 * M_PI * index / period) + (index % 7);
  return static_cast<uint8_t>(std::lround(value) & 0xFF);
}

std::vector<uint8_t> Waveform(int channel, int points) {
  std::vector<uint8_t> samples(static_cast<size_t>(points > 0 ? points : 0));
  for (int i = 0; i < points; ++i) samples[static_cast<size_t>(i)] = WaveformSample(channel, i);
  return samples;
}

}  // namespace simscope
