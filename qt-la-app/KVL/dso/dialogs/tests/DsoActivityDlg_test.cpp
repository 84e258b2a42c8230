#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/tests/DsoDialogTestBench.h"
#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoStackSession.h"

namespace {

using DsoStackV2::DsoActivityDlg;

class DsoActivityDlgTest : public DsoDialogTestBench {
 protected:
  template <class T>
  static T* child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
};

TEST(DsoActivityDlgText, Elapsed) {
  struct Case {
    int ms;
    const char* text;
  };
  const Case cases[] = {{0, "0 ms"},
                        {999, "999 ms"},
                        {1000, "waiting 1.0 s"},
                        {2345, "waiting 2.3 s"},
                        {61999, "waiting 61.9 s"}};
  for (const Case& c : cases) EXPECT_EQ(DsoActivityDlg::ElapsedText(c.ms), c.text) << c.ms;
}

TEST_F(DsoActivityDlgTest, TheRouteLineSaysWhetherTheMonitorSeesAnything) {
  for (const bool generic : {false, true}) {
    UseRoute(generic);
    DsoActivityDlg dialog;
    auto* route = child<QLabel>(dialog, "lbRoute");
    if (generic) {
      EXPECT_EQ(route->text(), "Route: DSO Stack Generic");
      EXPECT_TRUE(route->styleSheet().contains("#1d5d1d"));
    } else {
      EXPECT_EQ(
          route->text(),
          "Route: DSO Stack (legacy) - this monitor only sees the generic stack, so it stays empty on this "
          "route.");
      EXPECT_TRUE(route->styleSheet().contains("#b06c00"));
    }
  }
}

TEST_F(DsoActivityDlgTest, ShowsTheRunningCommandAndTheHistory) {
  DsoActivityMonitor& model = DsoActivityMonitor::Instance();
  DsoActivityDlg dialog;
  EXPECT_EQ(child<QLabel>(dialog, "lbStage")->text(), "idle");
  model.SetStage("waiting for trigger");
  dialog.onRefresh();
  EXPECT_EQ(child<QLabel>(dialog, "lbStage")->text(), "waiting for trigger - idle");
  // The observer call alone updates the labels: the GUI thread blocks next.
  const int id = model.Begin("TCPIP::10.0.0.1::INSTR", "capture setup", "HEADER OFF");
  EXPECT_EQ(child<QLabel>(dialog, "lbStage")->text(), "capture setup  -  TCPIP::10.0.0.1::INSTR");
  EXPECT_EQ(child<QLabel>(dialog, "lbCommand")->text(), "HEADER OFF");
  EXPECT_TRUE(child<QLabel>(dialog, "lbElapsed")->text().endsWith(" ms"));
  model.End(id, false, "timeout");
  model.End(model.Begin("r", "s", "*IDN?"), true, "TEKTRONIX");
  dialog.onRefresh();
  auto* table = child<QTableWidget>(dialog, "twHistory");
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 1)->text(), "HEADER OFF");
  EXPECT_EQ(table->item(0, 3)->foreground().color(), QColor(192, 0, 0));
  EXPECT_EQ(table->item(1, 3)->text(), "TEKTRONIX");
  EXPECT_EQ(child<QLabel>(dialog, "lbCommand")->text(), "-");
  QTest::mouseClick(child<QPushButton>(dialog, "bnClear"), Qt::LeftButton);
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_TRUE(model.History().isEmpty());
}

TEST_F(DsoActivityDlgTest, ExportingNothingOpensNoFileDialog) {
  DsoActivityDlg dialog;
  CatchNextBox();
  QTest::mouseClick(child<QPushButton>(dialog, "bnExport"), Qt::LeftButton);
  EXPECT_EQ(boxTitle, "Export DSO Activity");
  EXPECT_EQ(boxText, "The list is empty, nothing to export.");
  NoModalExpected none;
  QTest::qWait(50);
  EXPECT_FALSE(none.Shown());
}

// An oscilloscope that never triggers.
class NeverTriggers : public IDsoDevice {
 public:
  bool Open(const DsoOpenSettings&) override { return open_ = true; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  QString ModelName() const override { return "SLOW"; }
  int ChannelCount() const override { return 1; }
  int Brand() const override { return 8; }
  bool SetupCapture(const DsoCaptureSetup&) override { return true; }
  int PollState() override { return DsoStateArmed; }
  bool Stop() override { return true; }
  bool ReadWaveforms(DsoWaveformSet&) override { return false; }
  int64_t SampleRate() const override { return 0; }
  int LastError() const override { return 0; }
  QString ErrorText() const override { return QString(); }

 private:
  bool open_ = false;
};

TEST_F(DsoActivityDlgTest, InterruptEndsTheWaitAtTheNextCheck) {
  DsoStackSession session;
  session.SetDeviceFactory([](int) { return new NeverTriggers(); });
  ASSERT_TRUE(session.Open(DsoOpenSettings()));
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  // The capture controller's check, every 100 ms.
  int stage = DsoStateArmed;
  int checks = 0;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    stage = session.PollTrigger(false);
    ++checks;
  });
  check.start(100);
  DsoActivityDlg dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return checks >= 2; }, 3000));
  EXPECT_EQ(stage, DsoStateArmed);
  const int before = checks;
  QTest::mouseClick(child<QPushButton>(dialog, "bnInterrupt"), Qt::LeftButton);
  EXPECT_EQ(child<QLabel>(dialog, "lbInterruptState")->text(), "interrupt set");
  ASSERT_TRUE(QTest::qWaitFor([&] { return stage == DsoStateTriggered; }, 3000));
  EXPECT_EQ(checks, before + 1);
}

}  // namespace
