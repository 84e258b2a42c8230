// The device controller's pure parts on an offline controller (no packet
// device): firmware-id conversions, block layouts, POD kinds and
// descriptors, thresholds, the binding's image checksum and the EEPROM
// information object's bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cEepromInfo.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "params/cParamBase.h"

namespace {

struct Offline {
  Offline(int family, int model) : holder(family), controller(0, &holder, nullptr, nullptr) {
    controller.SetDemoModel(model, 0);
  }
  cParamHolder holder;
  cMainCtrl controller;
};

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

}  // namespace

TEST(OfflineController, LegacyFirmwareIdsOfTheNewerFamilyZeroModels) {
  struct Case {
    int family, model;
    uint32_t legacy, grouped;
  };
  const Case cases[] = {
      {0, 135, 0x110041A, 0x120041A},
      {0, 135, 6, 0x1200000 + 300},
      {0, 145, 6, 0x1300000 + 300},
      {0, 135, 16, 26},
      {0, 145, 28, 28},
      {0, 120, 6, 6},
      {1, 222, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " model " << c.model << " id " << c.legacy);
    Offline o(c.family, c.model);
    EXPECT_EQ(o.controller.FromLegacyFWID(c.legacy), c.grouped);
  }
  Offline o(0, 135);
  EXPECT_EQ(o.controller.ToLegacyFWID(0x120041A), 0x110041Au);
  EXPECT_EQ(o.controller.ToLegacyFWID(0x1200000 + 300), 6u);
  EXPECT_EQ(o.controller.ToLegacyFWID(300), 300u) << "legacy ids stay";
}

TEST(OfflineController, LaModeFirmwareOfTheMixedSignalFamilies) {
  Offline mso(4, 400);
  for (uint32_t id : {19u, 21u, 22u, 2730u, 3091u, 9730u, 0x4100000u + 65u, 0x4100000u + 116u})
    EXPECT_TRUE(mso.controller.IsLAModeFW(id)) << id;
  for (uint32_t id : {20u, 2230u, 3092u, 0x4100000u + 64u, 0x5100000u})
    EXPECT_FALSE(mso.controller.IsLAModeFW(id)) << id;
  mso.controller.IsLAModeFW(2730);
  EXPECT_TRUE(mso.controller.IsLAModeFW(cMainCtrl::kNoFirmware)) << "none asks about the current id";
  Offline la(1, 222);
  EXPECT_FALSE(la.controller.IsLAModeFW(2730)) << "only families 4 and 9 have LA-mode firmware";
}

TEST(OfflineController, CommandBlocksArePaddedAroundTheFamilyHeader) {
  Offline o(1, 222);
  std::vector<uint8_t> block;
  ASSERT_TRUE(o.controller.BuildCmdBlock(3, true, nullptr, 0, &block));
  EXPECT_EQ(block.size(), 1024u) << "a control word is one kilobyte";
  EXPECT_EQ(u32At(block, 16), 0x17629496u);
  EXPECT_EQ(block[20], 3);

  const std::vector<uint8_t> payload(1100, 0x5A);
  ASSERT_TRUE(o.controller.BuildCmdBlock(1, false, payload.data(), int32_t(payload.size()), &block));
  EXPECT_EQ(block.size(), 2048u) << "340-byte header and 1100 bytes take two kilobytes";
  EXPECT_EQ(block[340], 0x5A);
  EXPECT_EQ(block[339], 0) << "the payload starts behind the header";
  EXPECT_EQ(block[1439], 0x5A);
  EXPECT_EQ(block[1440], 0) << "zero padding";

  ASSERT_TRUE(o.controller.BuildCmdBlock(6, false, nullptr, 0, &block));
  EXPECT_EQ(block.size(), 88u) << "the threshold block of the POD families";
  EXPECT_FALSE(o.controller.WriteBlock(block)) << "no device to write to";
}

TEST(OfflineController, HeaderLengthsByFamily) {
  struct Case {
    int family, model, header;
  };
  for (const Case& c : {Case{0, 101, 108}, Case{1, 222, 340}, Case{2, 270, 340}, Case{3, 300, 172},
                        Case{4, 400, 172}, Case{9, 410, 108}}) {
    Offline o(c.family, c.model);
    EXPECT_EQ(o.controller.HeaderLength(false), c.header) << "family " << c.family;
    EXPECT_EQ(o.controller.HeaderLength(true), 24);
  }
}

TEST(OfflineController, SampleRatesAndThresholds) {
  Offline o(1, 222);
  EXPECT_FALSE(o.controller.SetSampleRate(0));
  EXPECT_FALSE(o.controller.SetSampleRate(4000000001ull));
  EXPECT_TRUE(o.controller.SetSampleRate(100000000));
  EXPECT_EQ(o.controller.SampleRate(), 100000000u);
  EXPECT_EQ(o.controller.SetThreshold(0, 1600), 1600 / 50 + 128);
  EXPECT_EQ(o.controller.SetThreshold(0, 9000), 255) << "millivolts clamp to the code range";
  EXPECT_EQ(o.controller.SetThreshold(0, 10001 + 77), 78) << "above 10000 the value is a raw code";
  EXPECT_EQ(o.controller.SetThreshold(1, 1600), 0) << "only group 0 takes millivolts";
}

TEST(OfflineController, PodKindsAndDescriptors) {
  EXPECT_EQ(cMainCtrl::GetPodKind("LA POD"), 2);
  EXPECT_EQ(cMainCtrl::GetPodKind("LA POD "), 0);
  EXPECT_EQ(cMainCtrl::GetPodKind("NAND LVDS POD"), 8);
  EXPECT_EQ(cMainCtrl::GetPodKind("DI-RAV 3o"), 20);
  EXPECT_EQ(cMainCtrl::GetPodKind(""), 0);
  EXPECT_EQ(cMainCtrl::GetPodKind(nullptr), 0);

  uint8_t d[cMainCtrl::kPodKindDescriptorSize];
  ASSERT_TRUE(cMainCtrl::GetPodKindDescriptor(5, d));
  int32_t w[8];
  std::memcpy(w, d, sizeof w);
  EXPECT_EQ(w[0], 5);
  EXPECT_EQ(w[1], 1);
  EXPECT_EQ(w[2], 4);
  EXPECT_EQ(w[3], 4);
  EXPECT_EQ(w[4], 10);
  EXPECT_EQ(w[6], 2) << "kind 5 marks its first entry";
  std::memcpy(w, d + 96, sizeof w);
  EXPECT_EQ(w[0], 0) << "only entry 0 names the kind";
  EXPECT_EQ(w[4], 9);
  std::memset(d, 0x77, sizeof d);
  EXPECT_FALSE(cMainCtrl::GetPodKindDescriptor(21, d));
  EXPECT_EQ(d[0], 0x77) << "a kind outside 0 to 20 leaves the buffer";
}

TEST(OfflineController, InformationItemsWithoutDevice) {
  Offline o(1, 222);
  uint8_t buffer[1024] = {};
  EXPECT_FALSE(o.controller.GetInfo(4, buffer)) << "no serial text without a device";
  EXPECT_FALSE(o.controller.GetInfo(14, buffer)) << "no POD read without a device";
  int32_t v = 0;
  ASSERT_TRUE(o.controller.GetInfo(18, &v));
  EXPECT_EQ(v, 222);
  EXPECT_EQ(o.controller.IsConnected(), 0) << "an offline controller counts as connected";
  EXPECT_FALSE(o.controller.Disconnect());
  EXPECT_FALSE(o.controller.Connect(1)) << "keeps its earlier state";
  EXPECT_FALSE(o.controller.Connect(0x81)) << "the packet path needs a device";
  EXPECT_FALSE(o.controller.ReadAnalogCal(buffer, 512));
}

TEST(PacketBinding, ImageChecksumCountsWholeWordsOnly) {
  const uint8_t six[6] = {1, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_EQ(cPktDevBinding::ImageChecksum(six, 6), 0xAA55AA56u);
  const uint8_t eight[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAB, 0x55, 0xAA, 0x55};
  EXPECT_EQ(cPktDevBinding::ImageChecksum(eight, 8), uint32_t(0xAA55AA55u + 0xFFFFFFFFu + 0x55AA55ABu));
  EXPECT_EQ(cPktDevBinding::ImageChecksum(nullptr, 0), 0xAA55AA55u);
}

TEST(EepromInfo, WithoutDeviceNothingIsReadAndNothingWritten) {
  cEepromInfo info(nullptr, 0, [](int) {});
  EXPECT_EQ(info.DeviceWord(), 0u);
  std::vector<uint8_t> buffer(6144, 0xA5);
  EXPECT_FALSE(info.ReadAnalogCal(buffer.data(), 512));
  EXPECT_FALSE(info.ReadCalTable(buffer.data(), 6144));
  EXPECT_EQ(buffer[0], 0xA5);
}
