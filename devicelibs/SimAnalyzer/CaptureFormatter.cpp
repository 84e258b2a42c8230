#include "CaptureFormatter.h"

#include "records/CaptureRecordWriter.h"

namespace simanalyzer {

std::vector<uint8_t> CaptureFormatter::format(const SampleTruth& truth) {
  const int width = truth.settings.channelWidth == 8 || truth.settings.channelWidth == 32
                        ? truth.settings.channelWidth
                        : 16;
  std::vector<uint8_t> out;
  out.reserve(truth.samples.size() * static_cast<size_t>(width / 8) + 4);
  sim::CaptureRecordWriter(out).AppendNarrowSamples(width, truth.samples.data(), truth.samples.size());
  return out;
}

}  // namespace simanalyzer
