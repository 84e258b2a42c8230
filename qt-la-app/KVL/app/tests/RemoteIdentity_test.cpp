// "*IDN?" on a page that drives the simulated analyzer and a demonstration
// device: the analyzer's model name and serial number as its run library
// reports them, then the demonstration item.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "SimulatedAnalyzerSession.h"
#include "app/KVLMainWindow.h"
#include "la/page/LaSubWindow.h"

namespace {

TEST(RemoteIdentityTest, AnAnalyzerAndADemoDeviceAnswerInOrder) {
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  SimulatedAnalyzerSession sim;
  ASSERT_TRUE(sim.Start());
  KVLMainWindow window(nullptr);
  auto* page = new LaSubWindow;
  page->SlotCount = 2;
  page->SlotNumber[0] = int(sim.Slot());
  page->SlotNumber[1] = VirtualSubWindow::kNoSlot;
  QMdiSubWindow* sub = window.mdiArea()->addSubWindow(page);
  sub->show();
  window.mdiArea()->setActiveSubWindow(sub);

  QString answer;
  ASSERT_EQ(window.CmdIdnQuery({}, answer), 1);
  const QRegularExpressionMatch m = QRegularExpression(
                                        "^Model: ([^,;]+), Serial No\\.: ([^,;]+); "
                                        "Model: Demo, Serial No\\.: Demo;$")
                                        .match(answer);
  ASSERT_TRUE(m.hasMatch()) << answer.toStdString();
  EXPECT_NE(m.captured(1), "Demo");
  EXPECT_TRUE(m.captured(2).startsWith("SIM")) << answer.toStdString();

  // A page without a device answers an empty text.
  page->SlotCount = 0;
  ASSERT_EQ(window.CmdIdnQuery({}, answer), 1);
  EXPECT_EQ(answer, "");
  page->SlotCount = 1;
  sub->close();
}

}  // namespace
