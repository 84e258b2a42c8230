#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DeviceInfoBlock.h"
#include "SimBusFixture.h"
#include "SimInfoBlock.h"

namespace {

class DeviceInfo : public SimBusFixture {
 protected:
  static uint32_t infoAddress(int kind) { return kind == 0 ? 1024 : kind == 2 ? 0x4000002 : 0x4000000; }
};

// What the device keeps, decoded by the simulator's own writer's rules.
zqusb::DeviceInfoBlock plainBlock(const std::vector<uint8_t>& stored) {
  zqusb::DeviceInfoBlock block;
  std::memcpy(block.bytes, stored.data(), 256);
  if (block.marker() == zqusb::DeviceInfoBlock::kScrambledMarker) block.unscramble();
  return block;
}

TEST(DeviceInfoBlockFormat, ScramblingMatchesTheDeviceSideWriterAndRoundTrips) {
  simanalyzer::SimInfoContent content;
  content.identity = "ABCDEFGHIJKLMNOPQRSTU";
  content.modelCode = 222;
  const std::vector<uint8_t> plainImage = [&] {
    simanalyzer::SimInfoContent plain = content;
    plain.scrambled = false;
    return simanalyzer::SimInfoBlock::build(plain);
  }();
  content.scrambled = true;
  const std::vector<uint8_t> scrambledImage = simanalyzer::SimInfoBlock::build(content);
  ASSERT_NE(plainImage, scrambledImage);
  // Hand check of the chain for the first two bytes: c0 = K0 ^ p0, c1 = c0 ^ K2 ^ p1.
  const uint8_t* key = simanalyzer::SimInfoBlock::scrambleKey();
  EXPECT_EQ(scrambledImage[8], key[0] ^ plainImage[8]);
  EXPECT_EQ(scrambledImage[9], scrambledImage[8] ^ key[2] ^ plainImage[9]);

  zqusb::DeviceInfoBlock block;
  std::memcpy(block.bytes, scrambledImage.data(), 256);
  block.unscramble();
  EXPECT_EQ(0, std::memcmp(block.bytes + 8, plainImage.data() + 8, 180));
  EXPECT_EQ(block.modelCode(), 222);
  EXPECT_EQ(block.identity(), "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_TRUE(zqusb::DeviceInfoBlock::copyValid(block.copy(0)));
  EXPECT_TRUE(zqusb::DeviceInfoBlock::copyValid(block.copy(1)));
  block.scramble();
  EXPECT_EQ(0, std::memcmp(block.bytes, scrambledImage.data(), 188));
}

TEST(DeviceInfoBlockFormat, CopyRecordsRepairTheMainFields) {
  simanalyzer::SimInfoContent content;
  content.identity = "REPAIRME";
  content.scrambled = false;
  const std::vector<uint8_t> image = simanalyzer::SimInfoBlock::build(content);
  struct Case {
    const char* what;
    bool breakCopy0, breakCopy1, zeroWordsCopy0;
    bool repaired;
  };
  const Case cases[] = {
      {"copy 0 valid", false, false, false, true},
      {"copy 0 broken, copy 1 valid", true, false, false, true},
      {"copy 0 without test words, copy 1 valid", false, false, true, true},
      {"both broken", true, true, false, false},
  };
  for (const Case& c : cases) {
    zqusb::DeviceInfoBlock block;
    std::memcpy(block.bytes, image.data(), 256);
    block.bytes[24] = 0x99;  // damaged model code
    block.bytes[28] = '?';   // damaged identity
    if (c.breakCopy0) block.copy(0)[14] ^= 1;
    if (c.breakCopy1) block.copy(1)[14] ^= 1;
    if (c.zeroWordsCopy0) {
      std::memset(block.copy(0) + 4, 0, 4);
      zqusb::DeviceInfoBlock::sealCopy(block.copy(0));
    }
    EXPECT_EQ(block.repairFromCopies(), c.repaired) << c.what;
    if (!c.repaired) continue;
    EXPECT_EQ(block.modelCode(), 222) << c.what;
    EXPECT_EQ(block.identity(), "REPAIRME") << c.what;
    EXPECT_TRUE(zqusb::DeviceInfoBlock::copyValid(block.copy(0))) << c.what;
    EXPECT_EQ(0, std::memcmp(block.copy(0), block.copy(1), 32)) << c.what;
  }
}

TEST_F(DeviceInfo, ReadBackThroughEveryMemoryKindWithRepair) {
  std::vector<simanalyzer::SimDeviceOptions> devices(4);
  for (int kind = 0; kind < 4; ++kind) {
    devices[kind].memoryKind = kind;
    devices[kind].scrambledInfo = kind % 2 == 0;
  }
  simanalyzer::SimTransport& sim = bus(devices);
  // Damage the model code of sim:1's main fields and its copy 0: copy 1 repairs it.
  {
    std::vector<uint8_t> stored = sim.device(1).readBootMemory(infoAddress(1), 256);
    stored[24] = 0x01;
    stored[124 + 14] ^= 0xFF;
    sim.device(1).writeBootMemory(infoAddress(1), stored);
  }
  ASSERT_EQ(startAndConnectAll(), 4);
  for (int kind = 0; kind < 4; ++kind) {
    const std::string path = "sim:" + std::to_string(kind);
    const int index = indexOfPath(path);
    ASSERT_GE(index, 0) << path;
    uint8_t block[188] = {};
    ASSERT_TRUE(ReadEepromEx(index, block)) << path;
    EXPECT_EQ(zqusb::readI32(block + 24), 222) << path;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 28)), "SIM222-" + std::to_string(kind)) << path;
    EXPECT_EQ(zqusb::readI32(block + 8), 0x11223344 + kind) << path;
  }
}

TEST_F(DeviceInfo, ErasedMemoryIsNoInformationButCopiesStillIdentify) {
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[0].scrambledInfo = false;
  devices[1].scrambledInfo = false;
  simanalyzer::SimTransport& sim = bus(devices);
  // sim:0: the whole block erased; sim:1: main fields lost, copy record 1 intact.
  sim.device(0).writeBootMemory(infoAddress(1), std::vector<uint8_t>(256, 0xFF));
  std::vector<uint8_t> damaged = sim.device(1).readBootMemory(infoAddress(1), 256);
  std::fill(damaged.begin(), damaged.begin() + 124 + 32, 0xFF);
  sim.device(1).writeBootMemory(infoAddress(1), damaged);
  ASSERT_TRUE(InitUSBMng());
  ASSERT_EQ(GetDeviceCnt(), 1) << "an analyzer without information is not listed";
  ASSERT_EQ(indexOfPath("sim:1"), 0);
  ASSERT_TRUE(ConnectDev(0, true));
  EXPECT_EQ(GetTestCode(0, 24, nullptr), 222);
  char serial[32] = {};
  ASSERT_EQ(GetTestCode(0, 25, serial), 1);
  EXPECT_EQ(std::string(serial), "SIM222-1") << "the copy carries the first 16 identity bytes";
}

TEST_F(DeviceInfo, TestCodeWritesReachTheDeviceInItsFormat) {
  std::vector<simanalyzer::SimDeviceOptions> devices(2);
  devices[0].memoryKind = 1;
  devices[1].memoryKind = 3;  // information in SPI flash, rewritten block-wise
  simanalyzer::SimTransport& sim = bus(devices);
  ASSERT_EQ(startAndConnectAll(), 2);
  for (int d = 0; d < 2; ++d) {
    const std::string path = "sim:" + std::to_string(d);
    const int index = indexOfPath(path);
    char identity[32] = "RENAMED-UNIT-0001";
    identity[16] = static_cast<char>('A' + d);
    ASSERT_TRUE(SetTestCode(index, 25, identity)) << path;
    uint8_t code[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(SetTestCode(index, 23, code)) << path;
    ASSERT_TRUE(SetTestCode(index, 24, reinterpret_cast<void*>(static_cast<intptr_t>(223)))) << path;

    const std::vector<uint8_t> stored =
        d == 0 ? sim.device(d).readBootMemory(0x4000000, 256) : sim.device(d).readSpiFlash(0x20400, 256);
    const zqusb::DeviceInfoBlock block = plainBlock(stored);
    EXPECT_EQ(block.marker(), zqusb::DeviceInfoBlock::kScrambledMarker) << "model 223 is stored scrambled";
    EXPECT_EQ(block.magic(), zqusb::DeviceInfoBlock::kMagic);
    EXPECT_EQ(block.modelCode(), 223) << path;
    EXPECT_EQ(block.identity(), std::string(identity)) << path;
    EXPECT_EQ(0, std::memcmp(block.bytes + 8, code, 16)) << path;
    for (int n = 0; n < 2; ++n) {
      EXPECT_TRUE(zqusb::DeviceInfoBlock::copyValid(block.copy(n))) << path;
      EXPECT_EQ(zqusb::readI32(block.copy(n) + 12), 223) << path;
      EXPECT_EQ(0, std::memcmp(block.copy(n) + 16, identity, 16)) << path;
    }
    EXPECT_EQ(GetTestCode(index, 24, nullptr), 223);
  }
}

TEST_F(DeviceInfo, BootIdentityHeaderMakesTheMemoryKindOne) {
  std::vector<simanalyzer::SimDeviceOptions> devices(1);
  devices[0].memoryKind = 0;
  simanalyzer::SimTransport& sim = bus(devices);
  ASSERT_EQ(startAndConnectAll(), 1);
  int32_t entry = 0;
  ASSERT_TRUE(SetTestCode(0, 26, &entry));
  const std::vector<uint8_t> head = sim.device(0).readBootMemory(0, 8);
  EXPECT_EQ(head, (std::vector<uint8_t>{'C', 'Y', 0x19, 0xB2, 0x80, 0x01, 0x51, 0x5A}));
  int32_t outOfRange = 6;
  EXPECT_FALSE(SetTestCode(0, 26, &outOfRange));
}

TEST_F(DeviceInfo, EepromAccessReportsFailures) {
  simanalyzer::SimTransport& sim = bus(1);
  ASSERT_EQ(startAndConnectAll(), 1);
  const uint8_t data[4] = {9, 8, 7, 6};
  ASSERT_TRUE(WriteEeprom(0, 0x2000, data, 4));
  uint8_t back[4] = {};
  ASSERT_TRUE(ReadEeprom(0, 0x2000, back, 4));
  EXPECT_EQ(0, std::memcmp(back, data, 4));
  sim.device(0).faults().unplugged = true;
  EXPECT_FALSE(WriteEeprom(0, 0x2000, data, 4));
  EXPECT_FALSE(ReadEeprom(0, 0x2000, back, 4));
  EXPECT_FALSE(ReadEepromEx(0, back));
}

}  // namespace
