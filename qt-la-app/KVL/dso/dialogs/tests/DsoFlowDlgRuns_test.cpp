#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dso/dialogs/tests/DsoFlowDlgTestBench.h"
#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/DsoStackSession.h"

namespace {

// The editor connected over TCP/IP to a simulated Tektronix.
class DsoFlowDlgRunsTest : public DsoFlowDlgTestBench {
 protected:
  void SetUp() override {
    DsoFlowDlgTestBench::SetUp();
    scope = &StartScope(SimScopeOptions());
    WriteAliases({"TCPIP::127.0.0.9::INSTR = " + Endpoint(*scope)});
  }
  static DsoOpenSettings tektronixAt9() { return context(8, 2, {127, 0, 0, 9}); }
  void connect(Dlg& dialog) {
    click(dialog, "bnConnect");
    ASSERT_TRUE(dialog.IsConnected()) << logLines(dialog).join("\n").toStdString();
  }
  std::vector<std::string> sent() const { return scope->Instrument().CommandLog(); }
  bool sentAny(const std::string& prefix) const {
    for (const std::string& line : sent())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // A write has no reply to wait for: wait until the instrument saw it.
  bool eventuallySent(const std::string& prefix) const {
    for (int i = 0; i < 300 && !sentAny(prefix); ++i) QTest::qWait(10);
    return sentAny(prefix);
  }
  static QColor colour(QTableWidget* table, int row) { return table->item(row, 7)->foreground().color(); }
  static QStringList tail(QWidget& dialog, int count) {
    const QStringList lines = logLines(dialog);
    return lines.mid(lines.size() - count);
  }

  SimScope* scope = nullptr;
};

TEST_F(DsoFlowDlgRunsTest, NothingRunsWithoutAConnection) {
  storeFlow(8, {{step("SIMX:A 1")}});
  Dlg dialog(tektronixAt9());
  table(dialog, 0)->setCurrentCell(0, 2);
  for (const char* slot : {"onRunStep", "onRunPhase", "onRunAll"}) {
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, slot));
    EXPECT_EQ(logLines(dialog).last(), "**   Not connected.") << slot;
  }
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(DsoCommandLog::Instance().Entries().isEmpty());
  EXPECT_TRUE(table(dialog, 0)->item(0, 7)->text().isEmpty());
}

TEST_F(DsoFlowDlgRunsTest, AddressesMustBeFourNumbersUpTo255) {
  struct Case {
    const char* address;
    const char* error;
  };
  const char* four = "**   Enter the instrument address as four numbers, for example 192.168.0.50.";
  const Case cases[] = {
      {"127.0.0", four},
      {"1.2.3.4.5", four},
      {"", four},
      {"192.168.0.256", "**   \"192.168.0.256\" is not a valid address."},
      {"192.168..1", "**   \"192.168..1\" is not a valid address."},
      {"10.0.0.-1", "**   \"10.0.0.-1\" is not a valid address."},
      {"a.b.c.d", "**   \"a.b.c.d\" is not a valid address."},
  };
  Dlg dialog(tektronixAt9());
  auto* address = child<QLineEdit>(dialog, "edAddress");
  EXPECT_EQ(address->text(), "127.0.0.9");
  for (const Case& c : cases) {
    address->setText(c.address);
    click(dialog, "bnConnect");
    EXPECT_EQ(logLines(dialog).last(), c.error) << c.address;
    EXPECT_FALSE(dialog.IsConnected()) << c.address;
  }
  EXPECT_TRUE(sent().empty());
  // Spaces around the numbers are forgiven.
  address->setText(" 127. 0.0 .9 ");
  connect(dialog);
}

TEST_F(DsoFlowDlgRunsTest, ConnectsShowsTheInstrumentAndDisconnectsOnBrandChange) {
  Dlg dialog(tektronixAt9());
  child<QLineEdit>(dialog, "edAddress")->setText("127.0.0.8");
  click(dialog, "bnConnect");
  EXPECT_TRUE(logLines(dialog).last().startsWith("**   Connect failed: "))
      << logLines(dialog).last().toStdString();
  EXPECT_FALSE(dialog.IsConnected());
  EXPECT_TRUE(child<QPushButton>(dialog, "bnConnect")->isEnabled());

  child<QLineEdit>(dialog, "edAddress")->setText("127.0.0.9");
  connect(dialog);
  const QStringList lines = logLines(dialog);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const QString& line) { return line.startsWith("--   VISA runtime in use: "); }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const QString& line) { return line.startsWith("Connected: TCPIP"); }));
  EXPECT_EQ(lines.last(), "--   *IDN? -> \"TEKTRONIX,MSO54,C012345,CF:91.1CT FV:1.0\"");
  EXPECT_TRUE(child<QLabel>(dialog, "lbConnection")->text().contains("#107010"));
  EXPECT_FALSE(child<QPushButton>(dialog, "bnConnect")->isEnabled());
  for (const char* name : {"bnDisconnect", "bnRunStep", "bnRunPhase", "bnRunAll"})
    EXPECT_TRUE(child<QPushButton>(dialog, name)->isEnabled()) << name;

  selectBrand(dialog, "Keysight");
  EXPECT_FALSE(dialog.IsConnected());
  EXPECT_TRUE(logHas(dialog, "--   Brand changed, disconnecting."));
  EXPECT_TRUE(logHas(dialog, "--   Disconnected."));
  EXPECT_TRUE(child<QLabel>(dialog, "lbConnection")->text().contains("not connected"));
  EXPECT_FALSE(child<QPushButton>(dialog, "bnRunAll")->isEnabled());
}

TEST_F(DsoFlowDlgRunsTest, RepliesAreCheckedAgainstTheExpectedAlternatives) {
  const QString long300 = QString(300, 'x');
  storeFlow(8, {{step("SIMX:STATE stop"), step("SIMX:OTHER wait"), step("SIMX:EMPTY \v"),
                 step("SIMX:LONG " + long300), step("SIMX:STATE?", true, "RUN|STOP"),
                 step("SIMX:OTHER?", true, "RUN|STOP"), step("SIMX:OTHER?", true, " ready "),
                 step("SIMX:EMPTY?", true), step("SIMX:LONG?", true, "300 bytes")}});
  struct Case {
    int row;
    QStringList lines;  // the last lines of the log
    QString result;
    bool passed;
  };
  const QString shown = QString(200, 'x') + "... (300 bytes)";
  const Case cases[] = {
      {0, {"TX   SIMX:STATE stop", "     OK"}, "OK", true},
      {4, {"TX   SIMX:STATE?", "RX   stop", "     OK"}, "stop", true},
      {5, {"RX   wait", "**        expected any of: RUN, STOP"}, "unexpected", false},
      {6, {"RX   wait", "**        expected \"ready\""}, "unexpected", false},
      {7, {"TX   SIMX:EMPTY?", "RX   ", "     OK"}, "", true},
      {8, {"RX   " + shown, "     OK"}, shown.left(60), true},
  };
  Dlg dialog(tektronixAt9());
  connect(dialog);
  QTableWidget* init = table(dialog, 0);
  for (int row = 1; row < 4; ++row) {
    init->setCurrentCell(row, 2);
    click(dialog, "bnRunStep");
  }
  for (const Case& c : cases) {
    init->setCurrentCell(c.row, 2);
    click(dialog, "bnRunStep");
    EXPECT_EQ(tail(dialog, c.lines.size()), c.lines) << c.row;
    EXPECT_EQ(init->item(c.row, 7)->text(), c.result) << c.row;
    EXPECT_EQ(colour(init, c.row), c.passed ? QColor(16, 112, 16) : QColor(170, 0, 0)) << c.row;
  }
  init->setCurrentCell(-1, -1);
  click(dialog, "bnRunStep");
  EXPECT_EQ(logLines(dialog).last(), "**   No step selected.");
}

TEST_F(DsoFlowDlgRunsTest, SkippedAndDisabledStepsInARunOfAllPhases) {
  storeFlow(8, {{step("SIMX:OFF 1", false, QString(), false, false), step("*IDN?", true, "NOPE", true),
                 step("SIMX:B 2")},
                {step("SIMX:C 3")},
                {step("SIMX:D 4")}});
  Dlg dialog(tektronixAt9());
  connect(dialog);
  click(dialog, "bnRunAll");
  QTableWidget* init = table(dialog, 0);
  EXPECT_EQ(init->item(0, 7)->text(), "skipped");
  EXPECT_EQ(colour(init, 0), QColor(16, 112, 16));
  EXPECT_EQ(init->item(1, 7)->text(), "SKIP");
  EXPECT_EQ(colour(init, 1), QColor(176, 108, 0));
  EXPECT_EQ(init->item(2, 7)->text(), "OK");
  EXPECT_EQ(table(dialog, 2)->item(0, 7)->text(), "OK");
  EXPECT_TRUE(logHas(dialog, "--        skipped - this step is allowed to fail"));
  EXPECT_TRUE(logHas(dialog, "--   --- 1. Initialize (3 steps) ---"));
  EXPECT_TRUE(logHas(dialog, "--   --- finished with 1 skipped step(s) ---"));
  EXPECT_EQ(logLines(dialog).last(), "--   All phases finished, 1 step(s) skipped.");
  EXPECT_FALSE(sentAny("SIMX:OFF"));
  EXPECT_TRUE(eventuallySent("SIMX:D 4"));

  // Without failures the run ends plainly.
  table(dialog, 0)->item(1, 6)->setCheckState(Qt::Unchecked);
  table(dialog, 0)->item(1, 0)->setCheckState(Qt::Unchecked);
  click(dialog, "bnRunAll");
  EXPECT_EQ(logLines(dialog).last(), "All phases finished.");
}

TEST_F(DsoFlowDlgRunsTest, AFailingStepWithoutSkipStopsTheWholeRun) {
  storeFlow(8, {{step("SIMX:A 1"), step("SIMX:A?", true, "NOPE"), step("SIMX:AFTER 1")},
                {step("SIMX:P1 1")},
                {step("SIMX:P2 1")}});
  Dlg dialog(tektronixAt9());
  connect(dialog);
  click(dialog, "bnRunAll");
  EXPECT_EQ(logLines(dialog).last(), "**   Stopped at step 2.");
  EXPECT_FALSE(logHas(dialog, "--   --- 2. Wait For Capture (1 steps) ---"));
  EXPECT_TRUE(sentAny("SIMX:A 1"));
  EXPECT_FALSE(sentAny("SIMX:AFTER"));
  EXPECT_FALSE(sentAny("SIMX:P1"));
  EXPECT_FALSE(sentAny("SIMX:P2"));
  EXPECT_TRUE(table(dialog, 0)->item(2, 7)->text().isEmpty());

  // Run This Phase runs the tab's phase only.
  child<QTabWidget>(dialog, "tabPhases")->setCurrentIndex(2);
  click(dialog, "bnRunPhase");
  EXPECT_TRUE(eventuallySent("SIMX:P2"));
  EXPECT_FALSE(sentAny("SIMX:P1"));
  EXPECT_EQ(logLines(dialog).last(), "     OK");
}

TEST_F(DsoFlowDlgRunsTest, AnInterruptFailsTheRemainingSteps) {
  storeFlow(8, {{step("SIMX:A 1"), step("SIMX:A?", true)}});
  Dlg dialog(tektronixAt9());
  connect(dialog);
  DsoActivityMonitor::Instance().RequestInterrupt();
  QTableWidget* init = table(dialog, 0);
  init->setCurrentCell(0, 2);
  click(dialog, "bnRunStep");
  EXPECT_TRUE(logLines(dialog).last().startsWith("**        write failed: "))
      << logLines(dialog).last().toStdString();
  EXPECT_EQ(init->item(0, 7)->text(), "write failed");
  init->setCurrentCell(1, 2);
  click(dialog, "bnRunStep");
  EXPECT_TRUE(logLines(dialog).last().startsWith("**        no reply: "));
  EXPECT_EQ(init->item(1, 7)->text(), "no reply");
  EXPECT_FALSE(sentAny("SIMX:A"));
  DsoActivityMonitor::Instance().ClearInterrupt();
}

TEST_F(DsoFlowDlgRunsTest, TheSavedFlowIsWhatTheNextStackedCaptureSends) {
  // The editor carries the channel override through untouched (and the
  // device need not probe for channels).
  QString error;
  ASSERT_TRUE(StoreFlowChannelCount(8, 2, error)) << error.toStdString();
  {
    Dlg dialog(tektronixAt9());
    const char* commands[3] = {"SIMX:USER0 A", "SIMX:USER1 B", "SIMX:USER2 C"};
    for (int phase = 0; phase < 3; ++phase) {
      child<QTabWidget>(dialog, "tabPhases")->setCurrentIndex(phase);
      QTableWidget* steps = table(dialog, phase);
      steps->setCurrentCell(-1, -1);
      click(dialog, "bnAdd");
      setCell(steps, steps->rowCount() - 1, 2, commands[phase]);
      setCell(steps, steps->rowCount() - 1, 4, "0");
    }
    click(dialog, "okButton");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(StoredFlowChannelCount(8), 2);
  DsoStackSession session;
  ASSERT_TRUE(session.Open(tektronixAt9())) << session.ErrorText().toStdString();
  ASSERT_TRUE(session.Arm(DsoCaptureSetup()));
  int stage = DsoStateArmed;
  for (int i = 0; i < 10 && stage != DsoStateTriggered; ++i) stage = session.PollTrigger(false);
  ASSERT_EQ(stage, DsoStateTriggered);
  std::vector<DsoChannelWaveform> records(2);
  ASSERT_TRUE(session.ReadWaveform(records.data(), 2));
  session.Close();
  std::vector<std::string> users;
  for (const std::string& line : sent())
    if (line.rfind("SIMX:USER", 0) == 0) users.push_back(line);
  EXPECT_EQ(users, (std::vector<std::string>{"SIMX:USER0 A", "SIMX:USER1 B", "SIMX:USER2 C"}));
}

}  // namespace
