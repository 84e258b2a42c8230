// The simulated analyzer's SafeSPI session (ZQ_SIM_BUS=safespi), read from
// its samples and decoded, gives the frames, fields and check-word results
// the simulator put on the wires.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CaptureEngine.h"
#include "SafeSpiProtocol.h"
#include "ZqSafeSPI64Api.h"

namespace {

const simanalyzer::SampleTruth* Capture = nullptr;

int64_t Lookup(int64_t sample, void* out) {
  const auto& s = Capture->samples;
  std::memset(out, 0, 16);
  if (sample < 0) sample = 0;
  if (size_t(sample) >= s.size()) return -1;
  std::memcpy(out, &s[size_t(sample)], 4);
  for (size_t i = size_t(sample) + 1; i < s.size(); ++i)
    if ((s[i] ^ s[size_t(sample)]) & 0xFF) return int64_t(i);
  return int64_t(s.size()) - 1 > sample ? int64_t(s.size()) - 1 : -1;
}

TEST(SafeSpiSimulated, SessionDecodesToTheTruth) {
  simanalyzer::CaptureSettings settings;
  settings.busScript = simanalyzer::kBusSafeSpi;
  settings.sampleCount = 1u << 17;
  const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(settings, 1);
  Capture = &truth;
  ASSERT_GT(truth.safeSpi.size(), 20u);

  PluginInfoRecord info;
  GetPluginInfo(&info);
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  int32_t abort = 0;
  cfg.abortFlag = &abort;
  cfg.lookupSample = &Lookup;
  cfg.rangePoints[0] = int64_t(truth.samples.size());
  cfg.sampleRate = int64_t(settings.sampleRateHz);
  DefaultSettings(&cfg);
  // FixedSensorFrame, Out-of-Frame: with Mode Auto a frame whose response
  // check word is spoilt may read better as in-frame.
  cfg.settings[0].first = int32_t((uint32_t(cfg.settings[0].first) & ~(3u << 10)) | 1u << 12);
  const int n = Analysis(&cfg);
  ASSERT_GT(n, 1);
  EXPECT_EQ(uint32_t(cfg.resultValues[0]), (1u << 20) | 5000u) << "SCK 5 MHz";

  size_t frame = 0;
  std::vector<uint32_t> ta, sa, misoCrcError;
  for (int i = 0; i < n; ++i) {
    const uint32_t c = uint32_t(cfg.resultValues[i]);
    if (c >= 0xFFFFFFFEu) continue;
    if (SafeSpiFieldKind(c) == kFieldTA) ta.push_back(c & 0x3FF);
    if (SafeSpiFieldKind(c) == kFieldSA) sa.push_back(c & 0x3FF);
    if (SafeSpiFieldKind(c) == kFieldCRC && (c & kSafeSpiMiso)) misoCrcError.push_back(c >> 31);
    if (SafeSpiFieldKind(c) == 0 && SafeSpiInfoKind(c) == kInfoHeader) {
      EXPECT_EQ(c & 0xFF00FFFFu, 32u << 8) << "frame " << frame;
      ++frame;
    }
  }
  ASSERT_EQ(frame, truth.safeSpi.size());
  ASSERT_EQ(ta.size(), frame);
  ASSERT_EQ(sa.size(), frame);
  ASSERT_EQ(misoCrcError.size(), frame);
  for (size_t f = 0; f < frame; ++f) {
    const simanalyzer::SafeSpiFrameTruth& t = truth.safeSpi[f];
    EXPECT_EQ(ta[f], t.mosi >> 22) << f;
    EXPECT_EQ(sa[f], (t.miso >> 21) & 0x3FF) << f;
    EXPECT_EQ(misoCrcError[f] == 0, t.misoCheckValid) << f;
  }
}

}  // namespace
