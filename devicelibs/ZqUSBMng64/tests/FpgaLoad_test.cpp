#include <gtest/gtest.h>

#include <vector>

#include "FpgaLoader.h"
#include "SimBusFixture.h"
#include "SimFpgaImage.h"

namespace {

TEST(FpgaConversion, WordsRepeatsAndFiller) {
  const uint8_t three[3] = {0x01, 0x80, 0x55};
  const std::vector<uint8_t> small = zqusb::FpgaLoader::convert(three, 3, 2);
  ASSERT_EQ(small.size(), 1024u);
  // rev(0x01) = 0x80, rev(0x80) = 0x01: word 0x8001; the odd byte is dropped.
  EXPECT_EQ((std::vector<uint8_t>(small.begin(), small.begin() + 5)),
            (std::vector<uint8_t>{0x01, 0x80, 0, 0, 0x01}));
  for (size_t i = 4; i < small.size(); ++i) ASSERT_EQ(small[i], 0x01) << i;

  struct Case {
    int speedClass;
    size_t group;
  };
  for (const Case c : {Case{2, 127}, Case{3, 255}}) {
    std::vector<uint8_t> image(2 * c.group + 2, 0);
    image[2 * (c.group - 1) + 1] = 0x01;  // last word of the first group: 0x0080
    const std::vector<uint8_t> out =
        zqusb::FpgaLoader::convert(image.data(), static_cast<int32_t>(image.size()), c.speedClass);
    const size_t repeat = 4 * c.group;
    EXPECT_EQ(out[repeat - 4], 0x80) << c.speedClass;
    EXPECT_EQ((std::vector<uint8_t>(out.begin() + repeat, out.begin() + repeat + 4)),
              (std::vector<uint8_t>{0x80, 0x00, 0x01, 0x00}))
        << "copy with bit 16 after word " << c.group;
    EXPECT_EQ(out.size() % 1024, 0u);
  }
}

class FpgaLoad : public SimBusFixture {};

TEST_F(FpgaLoad, SimulatorChecksWhatArrivesAndTheHostReportsRefusals) {
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[1].speedCode = 2;  // high speed: repeats after every 127th word
  simanalyzer::SimTransport& sim = bus(devices);
  ASSERT_EQ(startAndConnectAll(), 2);
  const std::vector<uint8_t> good = simanalyzer::SimFpgaImage::make(0x220012C, 70001, 222);
  std::vector<uint8_t> corrupt = good;
  corrupt[40000] ^= 0x10;
  const std::vector<uint8_t> foreign = simanalyzer::SimFpgaImage::make(0x220012C, 5000, 600);
  std::vector<uint8_t> cut(good.begin(), good.begin() + 30000);

  struct Case {
    const char* what;
    const std::vector<uint8_t>* image;
    bool loads;
    const char* refusal;
  };
  const Case cases[] = {
      {"good image", &good, true, ""},
      {"one bit flipped", &corrupt, false, "image checksum mismatch"},
      {"image of another model", &foreign, false, "image is for another model"},
      {"cut short", &cut, false, "configuration data incomplete"},
  };
  for (int d = 0; d < 2; ++d) {
    const int index = indexOfPath("sim:" + std::to_string(d));
    for (const Case& c : cases) {
      EXPECT_EQ(LoadFpgaFw(index, c.image->data(), static_cast<int32_t>(c.image->size())), c.loads)
          << c.what << " on sim:" << d;
      EXPECT_EQ(sim.device(d).fpgaRunning(), c.loads) << c.what;
      EXPECT_EQ(sim.device(d).fpgaRefusal(), c.refusal) << c.what;
    }
  }
}

TEST_F(FpgaLoad, InjectedFailureAndTestModeLoad) {
  simanalyzer::SimTransport& sim = bus(1);
  ASSERT_EQ(startAndConnectAll(), 1);
  const std::vector<uint8_t> image = simanalyzer::SimFpgaImage::make(7, 3000);
  sim.device(0).faults().failFpgaLoad = true;
  EXPECT_FALSE(LoadFpgaFw(0, image.data(), static_cast<int32_t>(image.size())));
  EXPECT_EQ(sim.device(0).fpgaRefusal(), "FPGA load failure injected");
  sim.device(0).faults().failFpgaLoad = false;

  int32_t testMode = 1;
  ASSERT_TRUE(SetTestCode(0, 27, &testMode));
  EXPECT_EQ(GetTestCode(0, 27, nullptr), 1);
  EXPECT_TRUE(LoadFpgaFw(0, image.data(), static_cast<int32_t>(image.size())));
  EXPECT_TRUE(sim.device(0).fpgaRunning());
  std::vector<uint8_t> bad = image;
  bad[100] ^= 1;
  EXPECT_FALSE(LoadFpgaFw(0, bad.data(), static_cast<int32_t>(bad.size())));
}

TEST_F(FpgaLoad, MasterEndStartsTheFpgaOfAFlashDevice) {
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[0].memoryKind = 3;
  devices[1].memoryKind = 1;
  simanalyzer::SimTransport& sim = bus(devices);
  ASSERT_EQ(startAndConnectAll(), 2);
  EXPECT_TRUE(SetFPGAMasterEnd(indexOfPath("sim:0")));
  EXPECT_EQ(sim.device(0).parameter(0x13), 1);
  EXPECT_FALSE(SetFPGAMasterEnd(indexOfPath("sim:1")));
  EXPECT_EQ(sim.device(1).parameter(0x13), -1);
}

}  // namespace
