#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "pa/dialogs/PADeviceDlg.h"
#include "pa/page/PASubWindow.h"

namespace {

// The analyzers and demo models a fake device library offers, and what the
// dialog asked of it.
struct FakeDevice {
  std::string name;
  std::string serial;
  int modelCode;
  bool inUse;
};
struct FakeLibrary {
  std::vector<FakeDevice> real;
  std::vector<FakeDevice> demo;
  bool connectWorks = true;
  std::vector<std::string> calls;
};
FakeLibrary* fake = nullptr;

int32_t DevCount() { return int32_t(fake->real.size()); }
int64_t DevQueryId() { return 1; }
int32_t QueryDemo(int32_t row, char* name, int32_t) {
  if (row < 0 || row >= int(fake->demo.size())) return 0;
  std::strcpy(name, fake->demo[size_t(row)].name.c_str());
  return fake->demo[size_t(row)].modelCode;
}
bool ModelInfo(int32_t device, int32_t item, void* out, int32_t) {
  const FakeDevice& d = fake->real.at(size_t(device));
  if (item == zqlarun::kInfoModelDescription) std::strcpy(static_cast<char*>(out), d.name.c_str());
  if (item == zqlarun::kInfoSerialText) std::strcpy(static_cast<char*>(out), d.serial.c_str());
  if (item == zqlarun::kInfoModelCode) *static_cast<int32_t*>(out) = d.modelCode;
  return true;
}
bool IsUsed(int32_t device) {
  if (device >= 0 && device < int(fake->real.size())) return fake->real[size_t(device)].inUse;
  for (const FakeDevice& d : fake->demo)
    if (-d.modelCode == device) return d.inUse;
  return false;
}
bool Connect(int32_t slot, int32_t device, int32_t) {
  fake->calls.push_back("connect " + std::to_string(slot) + " " + std::to_string(device));
  if (fake->connectWorks && device >= 0) fake->real.at(size_t(device)).inUse = true;
  return fake->connectWorks;
}
bool Disconnect(int32_t slot, bool flag) {
  fake->calls.push_back("disconnect " + std::to_string(slot) + (flag ? " true" : " false"));
  for (FakeDevice& d : fake->real) d.inUse = false;
  return true;
}
bool SelectProtocol(int32_t, uint32_t id) {
  fake->calls.push_back("protocol " + std::to_string(id));
  return true;
}
bool WatchDog(int32_t slot, int32_t value) {
  fake->calls.push_back("watchdog " + std::to_string(slot) + " " + std::to_string(value));
  return true;
}
bool SampleRate(int32_t, uint64_t rate) {
  fake->calls.push_back("rate " + std::to_string(rate));
  return true;
}
bool TimeOut(int32_t, int32_t value) {
  fake->calls.push_back("timeout " + std::to_string(value));
  return true;
}

class PADeviceDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &library;
    DeviceApi::Clear();
    auto& t = DeviceApi::table;
    t.paDevQueryCnt = DevCount;
    t.paDevQueryID = DevQueryId;
    t.paQueryDemoModel = QueryDemo;
    t.paDevGetModelInfo = ModelInfo;
    t.paIsDevUsed = IsUsed;
    t.paConnectDev = Connect;
    t.paDisConnectDev = Disconnect;
    t.paSelectProtocol = SelectProtocol;
    t.paSetWatchDog = WatchDog;
    t.paSetSampleRate = SampleRate;
    t.paSetTimeOutValue = TimeOut;
    std::memset(DeviceSlotInUse, 0, sizeof(DeviceSlotInUse));
    page = new PASubWindow(nullptr);
    sub = area.addSubWindow(page);
  }
  void TearDown() override {
    DeviceApi::Clear();
    std::memset(DeviceSlotInUse, 0, sizeof(DeviceSlotInUse));
    fake = nullptr;
  }

  QStringList Column(const QTableWidget* table, int column) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) texts << table->item(r, column)->text();
    return texts;
  }

  FakeLibrary library;
  QMdiArea area;
  PASubWindow* page = nullptr;
  QMdiSubWindow* sub = nullptr;
};

QTableWidget* Table(PADeviceDlg& dialog) { return dialog.findChild<QTableWidget*>("deviceTable"); }
QPushButton* ConnectButton(PADeviceDlg& dialog) { return dialog.findChild<QPushButton*>("connectButton"); }

TEST_F(PADeviceDlgTest, ListsDevicesAndDemoModelsButNotTheHiddenModels) {
  library.real = {
      {"LA-A", "SN001", 200, false}, {"PX-304", "SN304", 304, false}, {"PX-305", "SN305", 305, false}};
  library.demo = {{"Demo121", "", 121, false}, {"Demo200", "", 200, false}, {"Demo330", "", 330, false}};
  PADeviceDlg dialog(true, sub);
  EXPECT_EQ(dialog.windowTitle(), "Device List");
  EXPECT_EQ(dialog.size(), QSize(512, 243));
  QTableWidget* table = Table(dialog);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Column(table, 0), QStringList({"LA-A", "Demo200"}));
  EXPECT_EQ(Column(table, 1), QStringList({"SN001", "Demo Mode"}));
  EXPECT_EQ(Column(table, 2), QStringList({"Ready", "Ready"}));
  EXPECT_EQ(dialog.Devices().size(), 2);
  EXPECT_EQ(table->currentRow(), 0);
  EXPECT_EQ(ConnectButton(dialog)->text(), "Connect");
}

TEST_F(PADeviceDlgTest, OpensOnTheDeviceInUseReadingDisconnect) {
  library.real = {{"LA-A", "SN001", 200, false}, {"LA-B", "SN002", 200, true}};
  PADeviceDlg dialog(true, sub);
  QTableWidget* table = Table(dialog);
  EXPECT_EQ(Column(table, 2), QStringList({"Ready", "In use"}));
  EXPECT_EQ(table->currentRow(), 1);
  EXPECT_EQ(ConnectButton(dialog)->text(), "Disconnect");
  table->selectRow(0);
  EXPECT_EQ(ConnectButton(dialog)->text(), "Connect");
}

TEST_F(PADeviceDlgTest, ConnectOnTheDeviceInUseDisconnectsThePageAndStaysOpen) {
  library.real = {{"LA-A", "SN001", 200, false}, {"LA-B", "SN002", 200, true}};
  page->SlotNumber[0] = 3;
  PADeviceDlg dialog(true, sub);
  QTest::mouseClick(ConnectButton(dialog), Qt::LeftButton);
  EXPECT_EQ(library.calls, std::vector<std::string>({"disconnect 3 true"}));
  EXPECT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot);
  EXPECT_EQ(dialog.result(), 0);
  // The refresh after the click shows the device free again.
  EXPECT_EQ(Column(Table(dialog), 2), QStringList({"Ready", "Ready"}));
  EXPECT_EQ(ConnectButton(dialog)->text(), "Connect");
}

TEST_F(PADeviceDlgTest, AFailedConnectionLeavesTheDialogOpenAndThePageWithoutDevice) {
  library.real = {{"LA-A", "SN001", 200, false}};
  library.connectWorks = false;
  PADeviceDlg dialog(true, sub);
  QTest::mouseClick(ConnectButton(dialog), Qt::LeftButton);
  EXPECT_EQ(library.calls, std::vector<std::string>({"connect 0 0"}));
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(page->SlotNumber[0], VirtualSubWindow::kNoSlot);
  EXPECT_EQ(DeviceSlotInUse[0], 0);
  EXPECT_EQ(Column(Table(dialog), 0), QStringList({"LA-A"}));
}

TEST_F(PADeviceDlgTest, ConnectOnlyModeSetsUpTheDeviceAndAccepts) {
  library.real = {{"LA-A", "SN001", 200, false}};
  PADeviceDlg dialog(false, sub);
  QTest::mouseClick(ConnectButton(dialog), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(page->SlotNumber[0], 0);
  EXPECT_EQ(page->SlotSerial[0], "SN001");
  EXPECT_EQ(page->ProtocolId, 300u);
  EXPECT_EQ(library.calls, std::vector<std::string>({"connect 0 0", "watchdog 0 1", "watchdog 0 0",
                                                     "protocol 300", "rate 200000000", "timeout 500"}));
}

}  // namespace
