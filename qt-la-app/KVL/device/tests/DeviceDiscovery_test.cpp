// Device discovery, slots and protocol selection against a fake table of
// device-library entries.
#include "device/DeviceDiscovery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/DeviceApi.h"
#include "device/DeviceLibrary.h"
#include "core/ViewerMode.h"

namespace {

// What the fake library saw and how it answers.
struct Fake {
  int devices = 0;
  int modelCode = 222;
  bool connectSucceeds = true;
  std::vector<std::string> calls;
  uint32_t lastProtocol = 0;
  uint64_t lastRate = 0;
  std::vector<uint8_t> fwInfo;
};
Fake fake;

void installFakeLibrary() {
  DeviceApi::Clear();
  fake = Fake();
  auto& t = DeviceApi::table;
  t.paInit = []() -> intptr_t { return 0; };
  t.paViewerMode = [](int32_t) { fake.calls.push_back("paViewerMode"); };
  t.paInitExt = [](uint64_t) -> intptr_t { return 0; };
  t.paDevQueryCnt = []() -> int32_t { return fake.devices; };
  t.paDevQueryID = []() -> int64_t { return 0; };
  t.paDevGetModelInfo = [](int32_t device, int32_t item, void* out, int32_t family) -> bool {
    if (device >= fake.devices || family != 1) return false;
    switch (item) {
      case 3:
        std::strcpy(static_cast<char*>(out), "TLA-2164W");
        return true;
      case 4:
        std::strcpy(static_cast<char*>(out), "SN0042");
        return true;
      case 18:
        *static_cast<int32_t*>(out) = fake.modelCode;
        return true;
      case 26:
        *static_cast<int32_t*>(out) = 1;
        return true;
      default:
        *static_cast<int32_t*>(out) = 7;
        return true;
    }
  };
  t.paQueryDemoModel = [](int32_t row, char* name, int32_t) -> int32_t {
    static const int32_t codes[] = {200, 222};
    if (row < 0 || row >= 2) return 0;
    std::strcpy(name, row == 0 ? "TLA-2016" : "TLA-2164W");
    return codes[row];
  };
  t.paConnectDev = [](int32_t slot, int32_t device, int32_t) -> bool {
    fake.calls.push_back("paConnectDev " + std::to_string(slot) + " " + std::to_string(device));
    return fake.connectSucceeds;
  };
  t.paDisConnectDev = [](int32_t slot, bool) -> bool {
    fake.calls.push_back("paDisConnectDev " + std::to_string(slot));
    return true;
  };
  t.paSetDemoModel = [](int32_t, int32_t model, int32_t) -> bool { return model != 999; };
  t.paSetWatchDog = [](int32_t, int32_t) -> bool { return false; };
  t.paSelectProtocol = [](int32_t, uint32_t id) -> bool {
    fake.lastProtocol = id;
    fake.calls.push_back("paSelectProtocol " + std::to_string(id));
    return true;
  };
  t.paSelectProtocolEx = [](int32_t, uint32_t id, uint64_t rate, bool) -> bool {
    fake.lastProtocol = id;
    fake.lastRate = rate;
    return true;
  };
  t.paSetLAThresholdEx = [](int32_t, int32_t mv, uint32_t pod) -> bool {
    fake.calls.push_back("threshold " + std::to_string(mv) + " pod " + std::to_string(pod));
    return true;
  };
  t.laReadFWInfo = [](int32_t, void* block, int32_t size) -> int32_t {
    std::memcpy(block, fake.fwInfo.data(), std::min<size_t>(size_t(size), fake.fwInfo.size()));
    return size;
  };
}

class DeviceDiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installFakeLibrary();
    std::memset(DeviceSlotInUse, 0, sizeof DeviceSlotInUse);
    DeviceFamily = 1;
    SetViewerMode(false);
  }
  void TearDown() override {
    DeviceApi::Clear();
    std::memset(DeviceSlotInUse, 0, sizeof DeviceSlotInUse);
    DeviceFamily = 1;
    SetViewerMode(false);
  }
};

TEST_F(DeviceDiscoveryTest, SlotsRunOutAfterThirtyTwoAndFailedConnectsReleaseTheirSlot) {
  fake.devices = 1;
  QueryDeviceCount();
  uint32_t slot = 0;
  for (uint32_t expected = 0; expected < 32; ++expected) {
    ASSERT_TRUE(ConnectDeviceSlot(&slot, 0, 0, 1));
    EXPECT_EQ(slot, expected);
  }
  EXPECT_FALSE(ConnectDeviceSlot(&slot, 0, 0, 1));
  EXPECT_EQ(slot, kNoDeviceSlot);
  EXPECT_FALSE(DisconnectDeviceSlot(32, false));
  EXPECT_TRUE(DisconnectDeviceSlot(5, false));

  fake.connectSucceeds = false;
  EXPECT_FALSE(ConnectDeviceSlot(&slot, 0, 0, 1));
  EXPECT_EQ(DeviceSlotInUse[5], 0) << "a failed connect leaves the slot free";
  fake.connectSucceeds = true;
  ASSERT_TRUE(ConnectDeviceSlot(&slot, 0, 0, 1));
  EXPECT_EQ(slot, 5u);
}

TEST_F(DeviceDiscoveryTest, DemoConnectionNeedsTheDemoEntryAndAKnownModel) {
  uint32_t slot = 0;
  EXPECT_TRUE(ConnectDeviceSlot(&slot, -1, 222, 1));
  EXPECT_EQ(slot, 0u);
  EXPECT_FALSE(ConnectDeviceSlot(&slot, -1, 999, 1));
  EXPECT_EQ(slot, kNoDeviceSlot);
  EXPECT_EQ(DeviceSlotInUse[1], 0);
  DeviceApi::table.paSetDemoModel = nullptr;
  EXPECT_FALSE(ConnectDeviceSlot(&slot, -1, 222, 1));
  DeviceApi::table.paConnectDev = nullptr;
  EXPECT_FALSE(ConnectDeviceSlot(&slot, 0, 222, 1));
  EXPECT_EQ(DeviceSlotInUse[1], 0);
}

TEST_F(DeviceDiscoveryTest, Family3RenumbersProtocolIds) {
  struct Case {
    int family;
    uint32_t id;
    uint32_t selected;
  } cases[] = {
      {3, 300, 1300},
      {3, 1302, 1302},
      {3, 0x0210012C, 0x0310012C},
      {3, 0x0310012C, 0x0310012C},
      {3, 6500, 5500},
      {3, 7000, 7000},
      {3, 99, 99},
      {1, 300, 300},
      {1, 0x0210012C, 0x0210012C},
      {1, 6500, 6500},
  };
  for (const Case& c : cases) {
    DeviceFamily = c.family;
    ASSERT_TRUE(SelectDeviceProtocol(0, c.id));
    EXPECT_EQ(fake.lastProtocol, c.selected) << "family " << c.family << " id " << c.id;
  }
}

TEST_F(DeviceDiscoveryTest, WideRateProtocolGoesToTheExFormAt333MHz) {
  for (int family : {1, 3}) {
    DeviceFamily = family;
    fake.lastRate = 0;
    ASSERT_TRUE(SelectDeviceProtocol(0, 0x0210060E));
    EXPECT_EQ(fake.lastRate, 333000000u);
    EXPECT_EQ(fake.lastProtocol, family == 3 ? 0x0310060Eu : 0x0210060Eu);
  }
  ASSERT_TRUE(SelectDeviceProtocolEx(0, 0x0210060E, 100000000, false));
  EXPECT_EQ(fake.lastRate, 333000000u);
  EXPECT_FALSE(SelectDeviceProtocolOC(0, 300, 0, false, 0)) << "entry missing";
}

TEST_F(DeviceDiscoveryTest, FamilyTableRows) {
  struct Case {
    uint32_t model;
    bool found;
    int family;
    int protocol;
  } cases[] = {{99, false, 0, 0},    {100, true, 0, 300}, {222, true, 1, 300},  {270, true, 2, 300},
               {300, true, 3, 1302}, {450, true, 4, 600}, {600, true, 11, 600}, {0xFFFFFFFF, true, 11, 600}};
  for (const Case& c : cases) {
    int family = -1, protocol = -1;
    EXPECT_EQ(LookupDeviceFamily(c.model, &family, &protocol), c.found) << c.model;
    if (c.found) {
      EXPECT_EQ(family, c.family) << c.model;
      EXPECT_EQ(protocol, c.protocol) << c.model;
    }
  }
}

TEST_F(DeviceDiscoveryTest, FirmwareInformationBlockIsTakenFromEitherHalf) {
  auto marked = [](size_t half) {
    std::vector<uint8_t> block(1024, 0);
    for (size_t w = 0; w < 8; ++w) {
      const uint32_t marker = 0x96946217;
      std::memcpy(&block[half * 512 + 4 * w], &marker, 4);
    }
    block[half * 512 + 40] = 0x5A;
    return block;
  };
  uint8_t block[1024];
  fake.fwInfo = marked(0);
  EXPECT_TRUE(ReadDeviceFwInfo(0, block));
  fake.fwInfo = marked(1);
  EXPECT_TRUE(ReadDeviceFwInfo(0, block));
  EXPECT_EQ(block[40], 0x5A) << "second half merged over the first";
  EXPECT_EQ(block[512 + 40], 0x5A);
  fake.fwInfo.assign(1024, 0);
  EXPECT_FALSE(ReadDeviceFwInfo(0, block));
}

// The start-up pass connects each device once, selects the family's
// default protocol, sets the thresholds of four PODs and disconnects.
TEST_F(DeviceDiscoveryTest, StartupPassConfiguresEveryDeviceAndLeavesSlotsFree) {
  fake.devices = 2;
  fake.modelCode = 300;
  RunStartupDevicePass();
  EXPECT_EQ(RealDeviceCount(), 2);
  EXPECT_EQ(DetectedModelCode, 300);
  EXPECT_EQ(DeviceFamily, 3);
  const std::vector<std::string> expected = {
      "paViewerMode",         "paConnectDev 0 0",      "paSelectProtocol 1302", "threshold 3300 pod 0",
      "threshold 3300 pod 1", "threshold 3300 pod 2",  "threshold 3300 pod 3",  "paDisConnectDev 0",
      "paConnectDev 0 1",     "paSelectProtocol 1302", "threshold 3300 pod 0",  "threshold 3300 pod 1",
      "threshold 3300 pod 2", "threshold 3300 pod 3",  "paDisConnectDev 0"};
  EXPECT_EQ(fake.calls, expected);
  for (uint8_t inUse : DeviceSlotInUse) EXPECT_EQ(inUse, 0);

  DeviceModelInfo record;
  ASSERT_EQ(QueryFirstDeviceModel(2, &record), 1);
  EXPECT_STREQ(record.modelName, "TLA-2164W");
  EXPECT_STREQ(record.serialNumber, "SN0042");
  EXPECT_EQ(record.modelCode, 300);
  EXPECT_EQ(record.modelOption, 1);
  EXPECT_EQ(record.spare, 0);
}

TEST_F(DeviceDiscoveryTest, NoDeviceConnectingMeansNoDevices) {
  fake.devices = 1;
  fake.connectSucceeds = false;
  RunStartupDevicePass();
  EXPECT_EQ(RealDeviceCount(), 0);
}

TEST_F(DeviceDiscoveryTest, ViewerModeCountsNoDevicesButTheRefreshStillDoes) {
  fake.devices = 3;
  SetViewerMode(true);
  RunStartupDevicePass();
  EXPECT_EQ(RealDeviceCount(), 0);
  EXPECT_EQ(QueryDeviceCount(), 0);
  EXPECT_EQ(QueryDeviceAndDemoCount(), 5);
  EXPECT_EQ(DemoModelCount(), 2);

  DeviceModelInfo record{};
  EXPECT_TRUE(GetDeviceModelInfo(3, &record, 1));
  EXPECT_EQ(record.deviceIndex, -200);
  EXPECT_STREQ(record.modelName, "TLA-2016");
  EXPECT_FALSE(GetDeviceModelInfo(5, &record, 1));
}

TEST(SecondsToLocalDateTime, IsUtcSecondsShownInLocalTime) {
  const QDateTime t = SecondsToLocalDateTime(86400);
  EXPECT_EQ(t.toUTC(), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
}

}  // namespace
