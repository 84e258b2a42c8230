// The device choice of a new LA page with several analyzers: the tables,
// the saved stack order, and the cable check against simulated analyzers.
#include "app/cMultiDevDlg.h"

#include "SimulatedAnalyzerSession.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "device/DeviceDiscovery.h"
#include "device/stack/MultiDevHwCtrlThread.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <cstring>

#include <gtest/gtest.h>

namespace {

DeviceModelInfo Device(int index, const char* serial, int model = 222, bool stackable = true) {
  DeviceModelInfo info{};
  std::strncpy(info.modelName, "TLA-2164W", sizeof info.modelName - 1);
  std::strncpy(info.serialNumber, serial, sizeof info.serialNumber - 1);
  info.deviceIndex = index;
  info.modelCode = model;
  info.modelOption = stackable ? 1 : 0;
  return info;
}

QString Cell(QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

bool Checked(QTableView* view, int row) {
  return view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Clicks the check box of a row as a user does.
void ClickCheck(QTableView* view, int row) {
  const QRect cell = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void SaveOrder(const QString& text) {
  cEnvFile file;
  ASSERT_EQ(file.Open(SettingsFilePath("UserEnv_LA.zqr")), 0);
  file.WriteString("Device_Stack_Order", text);
}

QString SavedOrder() {
  cEnvFile file;
  if (file.Open(SettingsFilePath("UserEnv_LA.zqr")) != 0) return QString();
  QString text;
  file.ReadString("Device_Stack_Order", text, QString());
  return text;
}

TEST(cMultiDevDlg, SavedOrdersAndTheStackTable) {
  const DeviceModelInfo devices[3] = {Device(0, "SN-A"), Device(1, "SN-B"), Device(2, "SN-C")};
  SaveOrder("SN-B,SN-A");
  {
    cMultiDevDlg dialog(3, devices, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select the device for stack");
    EXPECT_TRUE(dialog.raStack->isChecked());
    QTableView* stack = dialog.m_DevListview_Stack;
    EXPECT_EQ(Cell(stack, 0, 3), "2") << "the saved reversed order";
    EXPECT_EQ(Cell(stack, 1, 3), "1");
    EXPECT_EQ(Cell(stack, 2, 3), "---");
    EXPECT_EQ(Cell(stack, 0, 1), "TLA-2164W #1");
    // A third device is cleared again and the order stays.
    ClickCheck(stack, 2);
    EXPECT_FALSE(Checked(stack, 2));
    EXPECT_EQ(dialog.StackOrder(), QStringList({"SN-B", "SN-A"}));
    EXPECT_FALSE(dialog.okButton->isEnabled()) << "no cable check has passed";
    // Unchecking the first in the order moves the other up.
    ClickCheck(stack, 1);
    EXPECT_EQ(dialog.StackOrder(), QStringList({"SN-A"}));
    EXPECT_EQ(Cell(stack, 0, 3), "1");
    EXPECT_EQ(Cell(stack, 1, 3), "---");
  }
  SaveOrder("SN-X,SN-A");
  {
    cMultiDevDlg dialog(3, devices, true);
    EXPECT_EQ(dialog.StackOrder(), QStringList({"SN-A", "SN-B"}))
        << "an unknown saved serial keeps the list order";
  }
}

TEST(cMultiDevDlg, SingleDeviceModeAndItsChoice) {
  const DeviceModelInfo devices[2] = {Device(4, "SN-A"), Device(7, "SN-B", 222, false)};
  cMultiDevDlg dialog(2, devices, true);
  dialog.show();
  EXPECT_TRUE(dialog.raSingle->isChecked()) << "one stack-capable device: no stack";
  EXPECT_FALSE(dialog.raStack->isEnabled());
  QTableView* single = dialog.m_DevListview;
  EXPECT_TRUE(Checked(single, 0));
  EXPECT_TRUE(dialog.okButton->isEnabled());
  ClickCheck(single, 1);
  EXPECT_FALSE(Checked(single, 0)) << "one row at a time";
  EXPECT_EQ(dialog.GetSelectedDevices(), QList<int>{1});
  ClickCheck(single, 1);
  EXPECT_FALSE(dialog.okButton->isEnabled());

  QString error;
  EXPECT_EQ(dialog.CheckStackConnection({"SN-A", "SN-B"}, 1000, &error), 1);
  EXPECT_EQ(error, "S/N SN-B does not support stack mode");
  EXPECT_FALSE(dialog.HwThread()->isRunning()) << "the thread is not started";
  EXPECT_EQ(dialog.CheckStackConnection({"SN-A"}, 1000, &error), 1);
  EXPECT_EQ(error, "Stack mode needs at least 2 stack-capable devices");

  cMultiDevDlg noThread(2, devices, false);
  EXPECT_EQ(noThread.CheckStackConnection({"SN-A", "SN-B"}, 1000, &error), 2);
}

TEST(cMultiDevDlg, MixedModelsAreWarnedAbout) {
  const DeviceModelInfo devices[2] = {Device(0, "SN-A", 222), Device(1, "SN-B", 220)};
  cMultiDevDlg dialog(2, devices, true);
  dialog.show();
  // Choosing the stack again shows it (the next cable check replaces it).
  ClickCheck(dialog.m_DevListview_Stack, 1);
  ClickCheck(dialog.m_DevListview_Stack, 1);
  EXPECT_TRUE(dialog.lbStackWarning->isVisible());
  EXPECT_EQ(dialog.lbStackWarning->text(),
            "Mixed model stack is allowed, but using the same model is recommended for better stability.");
}

TEST(cMultiDevDlg, FirstSelectedDevice) {
  const int some[8] = {0, 0, 5, 0, 0, 0, 0, 0};
  const int none[8] = {};
  EXPECT_EQ(FirstSelectedDevice(some), 2);
  EXPECT_EQ(FirstSelectedDevice(none), -1);
}

// Two simulated analyzers and their cables.
class StackCablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.SetVariable("ZQ_SIMULATED_ANALYZERS", "2");
    session.SetVariable("ZQ_SIM_STACK", "none");
    ASSERT_TRUE(session.Start(false));
    ASSERT_GE(QueryDeviceCount(), 2);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(GetDeviceModelInfo(i, &devices[i], 1));
    // The simulator names its first analyzer A; the list may show it second.
    firstIsA = QByteArray(devices[0].serialNumber).endsWith("-0");
    ASSERT_EQ(devices[0].modelOption, 1) << "the simulated model stacks";
  }
  // Cables from the first listed analyzer to the second, with extras.
  void Cable(const char* extra = "") {
    qputenv("ZQ_SIM_STACK", QByteArray(firstIsA ? "A>B" : "B>A") + extra);
  }

  SimulatedAnalyzerSession session;
  DeviceModelInfo devices[2] = {};
  bool firstIsA = true;
};

TEST_F(StackCablesTest, TheCheckFollowsTheCables) {
  Cable(",no-trig");
  cMultiDevDlg dialog(2, devices, true);
  dialog.show();
  dialog.HwThread()->start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.lbStackWarning->isVisible(); }, 20000));
  EXPECT_EQ(dialog.lbStackWarning->text(), "Trig-In not connected!");
  EXPECT_FALSE(dialog.okButton->isEnabled());

  Cable(",wrong");
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.lbStackWarning->text().startsWith("Clk-In"); }, 20000));
  EXPECT_EQ(dialog.lbStackWarning->text(), "Clk-In connection incorrect!");

  Cable();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ConnectionOk(); }, 20000));
  EXPECT_TRUE(dialog.okButton->isEnabled());
  EXPECT_FALSE(dialog.lbStackWarning->isVisible());
  QTest::mouseClick(dialog.okButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.HwThread(), nullptr) << "the thread ended with the dialog";
  for (int slot = 0; slot < kDeviceSlotCount; ++slot) EXPECT_EQ(DeviceSlotInUse[slot], 0) << slot;
  EXPECT_EQ(SavedOrder(), QString::fromLatin1(devices[0].serialNumber) + "," + devices[1].serialNumber);
}

TEST_F(StackCablesTest, TheUnattendedCheck) {
  const QStringList serials{devices[0].serialNumber, devices[1].serialNumber};
  QString error;
  {
    cMultiDevDlg dialog(2, devices, true);
    EXPECT_EQ(dialog.CheckStackConnection(serials, 8000, &error), 1);
    EXPECT_EQ(error, "Clk-In not connected, Trig-In not connected!");
  }
  Cable();
  cMultiDevDlg dialog(2, devices, true);
  EXPECT_EQ(dialog.CheckStackConnection(serials, 20000, &error), 0);
  EXPECT_TRUE(error.isEmpty());
}

}  // namespace
