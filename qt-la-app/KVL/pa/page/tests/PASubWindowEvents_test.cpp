#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>

#include "ZqLARunCodes.h"
#include "core/EnvSettings.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"

namespace {

const PAProtocolDescriptor kTable[] = {PATestModule::Descriptor(600), PAProtocolDescriptor{}};

// A device list of one analyzer "SN1" that can be unplugged and whose
// protocol selection can be made to fail.
struct FakeDevice {
  static inline bool present = true;
  static inline bool selectionWorks = true;
  static inline int connects = 0;

  static void Install() {
    DeviceApi::Clear();
    auto& t = DeviceApi::table;
    t.paIsConnectDev = +[](int32_t) -> int32_t { return present ? 1 : -1; };
    t.paDisConnectDev = +[](int32_t, bool) { return true; };
    t.paDevQueryCnt = +[]() -> int32_t { return present ? 1 : 0; };
    t.paDevQueryID = +[]() -> int64_t { return 0; };
    t.paDevGetModelInfo = +[](int32_t, int32_t item, void* out, int32_t) {
      if (item == zqlarun::kInfoSerialText) std::strcpy(static_cast<char*>(out), "SN1");
      if (item == zqlarun::kInfoModelDescription) std::strcpy(static_cast<char*>(out), "TPX-6016");
      return true;
    };
    t.paConnectDev = +[](int32_t, int32_t, int32_t) {
      ++connects;
      return true;
    };
    t.paSelectProtocol = +[](int32_t, uint32_t) { return selectionWorks; };
    t.paSetWatchDog = +[](int32_t, int32_t) { return true; };
  }
};

class PAPageCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDevice::present = true;
    FakeDevice::selectionWorks = true;
    FakeDevice::connects = 0;
    FakeDevice::Install();
    std::memset(DeviceSlotInUse, 0, sizeof DeviceSlotInUse);
    PASubWindow::SetDeviceLibraryReload([this] { ++reloads; });
    page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, kTable);
    page->ProtocolId = 600;
    ASSERT_TRUE(page->SelectContextProtocol());
    uint32_t slot = kNoDeviceSlot;
    ASSERT_TRUE(ConnectDeviceSlot(&slot, 0, 0, 1));
    page->SlotNumber[0] = int(slot);
    page->SlotSerial[0] = QStringLiteral("SN1");
  }
  void TearDown() override {
    page.reset();
    PASubWindow::SetDeviceLibraryReload(nullptr);
    std::memset(DeviceSlotInUse, 0, sizeof DeviceSlotInUse);
    DeviceApi::Clear();
  }
  void Tick() { page->OnCheckTimer(); }

  std::unique_ptr<PASubWindow> page;
  int reloads = 0;
};

}  // namespace

TEST_F(PAPageCheck, AnUnpluggedDeviceIsNoticedAtTheNextTickAndReconnectedWhenBack) {
  Tick();
  EXPECT_EQ(page->SlotNumber[0], 0) << "a present device stays";
  FakeDevice::present = false;
  Tick();
  EXPECT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot);
  EXPECT_EQ(DeviceSlotInUse[0], 0) << "its slot is free";
  EXPECT_EQ(page->ReconnectSerial(), QStringLiteral("SN1"));
  Tick();
  EXPECT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot) << "still gone";

  FakeDevice::present = true;
  ASSERT_TRUE(WriteEnvSetting(10, 0));
  Tick();
  EXPECT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot) << "the Options forbid reconnecting";
  ASSERT_TRUE(WriteEnvSetting(10, 1));
  Tick();
  EXPECT_EQ(page->SlotNumber[0], 0);
  EXPECT_EQ(page->SlotSerial[0], QStringLiteral("SN1"));
  EXPECT_TRUE(page->ReconnectSerial().isEmpty());
  EXPECT_EQ(reloads, 0);
}

TEST_F(PAPageCheck, AFailedReconnectionReloadsTheLibraryOnlyWhenNoOtherPageHoldsADevice) {
  ASSERT_TRUE(WriteEnvSetting(10, 1));
  FakeDevice::present = false;
  Tick();
  ASSERT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot);
  FakeDevice::present = true;
  FakeDevice::selectionWorks = false;
  // Another page holds slot 5.
  DeviceSlotInUse[5] = 1;
  Tick();
  EXPECT_EQ(reloads, 0) << "the other page's device would go with the library";
  EXPECT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot);
  EXPECT_EQ(DeviceSlotInUse[0], 0) << "the failed attempt gives its slot back";
  DeviceSlotInUse[5] = 0;
  Tick();
  EXPECT_EQ(reloads, 1);
  FakeDevice::selectionWorks = true;
  Tick();
  EXPECT_EQ(page->SlotNumber[0], 0) << "a later tick retries";
}
