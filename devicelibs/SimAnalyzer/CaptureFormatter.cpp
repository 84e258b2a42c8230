#include "CaptureFormatter.h"

namespace simanalyzer {

std::vector<uint8_t> CaptureFormatter::format(const SampleTruth& truth) {
  const int width = truth.settings.channelWidth == 8 || truth.settings.channelWidth == 32
                        ? truth.settings.channelWidth
                        : 16;
  const size_t bytesPerSample = static_cast<size_t>(width / 8);
  std::vector<uint8_t> out(truth.samples.size() * bytesPerSample);
  uint8_t* p = out.data();
  for (uint32_t sample : truth.samples)
    for (size_t b = 0; b < bytesPerSample; ++b)
      *p++ = static_cast<uint8_t>(sample >> (8 * b));
  return out;
}

}  // namespace simanalyzer
