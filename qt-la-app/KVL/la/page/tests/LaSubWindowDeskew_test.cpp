#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "SimulatedAnalyzerSession.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/settings/ChPhaseHist.h"
#include "la/settings/ChPhaseSetting.h"

namespace {

// Channel Deskew > Auto > Run Auto Deskew > Accept > OK on a page of the
// simulated analyzer whose skew knobs say which steps its channels need.
TEST(LaSubWindowDeskew, AutoDeskewOnTheSimulatedAnalyzerTakesTheKnobSteps) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  SimulatedAnalyzerSession sim;
  sim.SetVariable("ZQ_SIM_FAULTS", "skew5=-6,skew9=11,skew12=-11");
  ASSERT_TRUE(sim.Start());
  auto page = std::make_unique<LaSubWindow>();
  page->SlotNumber[0] = int(sim.Slot());
  page->SlotCount = 1;
  page->Capture()->SetCommandSettleMs(0);
  page->RefreshModelId(true);
  page->InitPage();
  page->show();

  bool accepted = false;
  QTimer::singleShot(0, [&] {
    auto* settings = qobject_cast<ChPhaseSetting*>(QApplication::activeModalWidget());
    ASSERT_NE(settings, nullptr);
    QTimer::singleShot(0, [&, settings] {
      auto* hist = qobject_cast<ChPhaseHist*>(QApplication::activeModalWidget());
      ASSERT_NE(hist, nullptr);
      hist->findChild<QPushButton*>("bnCapture")->click();
      ASSERT_TRUE(QTest::qWaitFor([hist] { return hist->Status() == 0; }, 20000))
          << hist->StatusText().toStdString();
      hist->findChild<QPushButton*>("bnOK")->click();
      accepted = true;
      settings->findChild<QPushButton*>("bnOK")->click();
    });
    settings->findChild<QPushButton*>("bnShowHist")->click();
  });
  page->onPhaseSetting(page.get());
  ASSERT_TRUE(accepted);
  const auto* table = reinterpret_cast<const qint8*>(page->Capture()->DeskewSettings());
  EXPECT_EQ(table[5], -6);
  EXPECT_EQ(table[9], 11);
  EXPECT_EQ(table[12], -11);
  EXPECT_EQ(table[0], 0);
}

}  // namespace
