#include "SimFpga.h"

#include <gtest/gtest.h>

#include <vector>

#include "SimConfig.h"
#include "SimFpgaImage.h"

namespace {

uint8_t reverse(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | ((b >> i) & 1) << (7 - i));
  return r;
}

// The configuration stream written out by hand, with knobs for the mistakes
// a host could make.
std::vector<uint8_t> stream(const std::vector<uint8_t>& image, int group, bool skipRepeat, bool swapBytes) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t w) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  };
  for (size_t i = 0; i + 1 < image.size(); i += 2) {
    const uint8_t a = swapBytes ? image[i + 1] : image[i], b = swapBytes ? image[i] : image[i + 1];
    const uint32_t word = static_cast<uint32_t>(reverse(a)) << 8 | reverse(b);
    put(word);
    if ((i / 2 + 1) % group == 0 && !skipRepeat) put(word | 0x10000);
  }
  while (out.size() % 1024) out.push_back(1);
  return out;
}

TEST(SimFpga, DecodesTheConfigurationStreamAndRefusesHostMistakes) {
  const std::vector<uint8_t> image = simanalyzer::SimFpgaImage::make(0x1234, 5000, 222);
  struct Case {
    const char* what;
    int hostGroup;
    bool skipRepeat, swapBytes;
    bool runs;
  };
  const Case cases[] = {
      {"correct stream", 255, false, false, true},
      {"repeat after the wrong word count", 127, false, false, false},
      {"no repeated words", 255, true, false, false},
      {"byte pairs swapped", 255, false, true, false},
  };
  for (const Case& c : cases) {
    simanalyzer::SimFpga fpga(222);
    fpga.startConfiguration(255);
    const std::vector<uint8_t> bytes = stream(image, c.hostGroup, c.skipRepeat, c.swapBytes);
    // Split arbitrarily: transfers need not end on word boundaries.
    fpga.feedConverted(bytes.data(), 1001);
    fpga.feedConverted(bytes.data() + 1001, bytes.size() - 1001);
    fpga.finishConfiguration();
    EXPECT_EQ(fpga.running(), c.runs) << c.what << ": " << fpga.refusal();
    EXPECT_EQ(fpga.refusal().empty(), c.runs) << c.what;
  }
}

TEST(SimConfig, FaultKnobsAndAnalyzerCount) {
  const auto faults = simanalyzer::SimConfig::parseFaults("stall@1,fpga-fail,,garbage@0");
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0].knob, "stall");
  EXPECT_EQ(faults[0].index, 1);
  EXPECT_EQ(faults[1].knob, "fpga-fail");
  EXPECT_EQ(faults[1].index, -1);
  EXPECT_EQ(faults[2].index, 0);
  ::setenv("ZQ_SIMULATED_ANALYZERS", "3", 1);
  ::setenv("ZQ_SIM_BOOTLOADER", "1", 1);
  const simanalyzer::SimConfig config = simanalyzer::SimConfig::fromEnvironment();
  ASSERT_EQ(config.devices.size(), 3u);
  EXPECT_TRUE(config.devices[0].startsAsBootLoader);
  EXPECT_FALSE(config.devices[1].startsAsBootLoader);
  ::setenv("ZQ_SIMULATED_ANALYZERS", "many", 1);
  EXPECT_EQ(simanalyzer::SimConfig::requestedCount(), 0);
  ::unsetenv("ZQ_SIMULATED_ANALYZERS");
  ::unsetenv("ZQ_SIM_BOOTLOADER");
  EXPECT_EQ(simanalyzer::SimConfig::requestedCount(), 0);
}

}  // namespace
