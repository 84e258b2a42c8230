// The simulated analyzer's Microwire session (ZQ_SIM_BUS=microwire), read
// from its samples and decoded, gives the commands, addresses and words the
// simulator put on the wires.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CaptureEngine.h"
#include "ZqMicrowire64Api.h"

namespace {

const simanalyzer::SampleTruth* Capture = nullptr;

int64_t Lookup(int64_t sample, void* out) {
  const auto& s = Capture->samples;
  std::memset(out, 0, 16);
  if (sample < 0) sample = 0;
  if (size_t(sample) >= s.size()) return -1;
  std::memcpy(out, &s[size_t(sample)], 4);
  const uint32_t mask = 0xFF;  // the bus lines, not the counter
  for (size_t i = size_t(sample) + 1; i < s.size(); ++i)
    if ((s[i] ^ s[size_t(sample)]) & mask) return int64_t(i);
  return int64_t(s.size()) - 1 > sample ? int64_t(s.size()) - 1 : -1;
}

TEST(MicrowireSimulated, SessionDecodesToTheTruth) {
  simanalyzer::CaptureSettings settings;
  settings.busScript = simanalyzer::kBusMicrowire;
  settings.sampleCount = 1u << 18;
  const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(settings, 1);
  Capture = &truth;
  ASSERT_GT(truth.microwire.size(), 12u);

  PluginInfoRecord info;
  GetPluginInfo(&info);
  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.lookupSample = &Lookup;
  cfg.rangePoints[0] = int64_t(truth.samples.size());
  cfg.sampleRate = int64_t(settings.sampleRateHz);
  DefaultSettings(&cfg);
  cfg.settings[0].first &= ~int32_t(1u << 14);  // DO on the falling edge, as picking the chip set sets it
  const int n = Analysis(&cfg);

  std::vector<std::string> ours, theirs;
  char text[64];
  for (int i = 0; i < n; ++i) {
    const uint32_t code = uint32_t(cfg.resultValues[i]);
    if ((code >> 24) == 0xF0 || (code >> 24) == 0x60 || (code >> 24) == 0x6F) continue;
    if ((code >> 24) == 0x40) break;  // a command cut by the capture's end
    std::snprintf(text, sizeof text, "%08X", code);
    ours.push_back(text);
  }
  static const uint32_t kSub[4] = {0x80000000u, 0xA0000001u, 0x90000002u, 0x70000003u};
  for (const simanalyzer::MicrowireCommand& c : truth.microwire) {
    if (c.opcode == 0) {
      std::snprintf(text, sizeof text, "%08X", kSub[(c.address >> 5) & 3]);
      theirs.push_back(text);
      for (uint8_t w : c.words)
        theirs.push_back(std::string("AF0000") + (std::snprintf(text, 8, "%02X", w), text));
      continue;
    }
    const uint32_t kind = c.opcode == 2 ? 0xD0 : c.opcode == 1 ? 0xC0 : 0xB0;
    std::snprintf(text, sizeof text, "%08X", kind << 24 | c.opcode);
    if (c.opcode == 3) std::snprintf(text, sizeof text, "%08X", 0xB0000003u);
    theirs.push_back(text);
    std::snprintf(text, sizeof text, "%08X", (kind | 0xF) << 24 | c.address);
    theirs.push_back(text);
    for (uint8_t w : c.words) {
      std::snprintf(text, sizeof text, "%08X", (kind | 0xE) << 24 | w);
      theirs.push_back(text);
    }
  }
  ASSERT_GE(theirs.size(), ours.size());
  theirs.resize(ours.size());
  EXPECT_EQ(ours, theirs);
  EXPECT_GT(ours.size(), 50u);
}

}  // namespace
