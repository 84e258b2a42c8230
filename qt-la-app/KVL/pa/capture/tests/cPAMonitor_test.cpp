#include "pa/capture/cPAMonitor.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ModalDriver.h"

namespace {

TEST(cPAMonitor, WaitSecondsAreBounded) {
  cPAMonitor monitor;
  const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {300, 300}, {301, 300}};
  for (const auto& c : cases) {
    monitor.SetWaitSeconds(c[0]);
    EXPECT_EQ(monitor.WaitSeconds(), c[1]) << c[0];
  }
}

TEST(cPAMonitor, StatesActivityAndProgressAreShown) {
  cPAMonitor monitor;
  EXPECT_EQ(monitor.windowTitle(), QStringLiteral("Protocol Monitor"));
  monitor.show();
  auto* status = monitor.findChild<QLabel*>(QStringLiteral("m_Status"));
  auto* busy = monitor.findChild<QProgressBar*>(QStringLiteral("m_BusyProgress"));
  auto* memory = monitor.findChild<QProgressBar*>(QStringLiteral("m_DeviceMemProgress"));
  ASSERT_TRUE(status && busy && memory);
  const char* texts[] = {"Preparing...",    "Waiting...",     "Capturing...",
                         "Post-Trigger...", "Pre-Trigger...", "Device memory full..."};
  for (int s = 0; s < 6; ++s) {
    monitor.SetState(s);
    monitor.UpdateUI();
    EXPECT_EQ(status->text(), QLatin1String(texts[s]));
  }
  monitor.SetProgress(37);
  monitor.SetActivity(500);
  monitor.UpdateUI();
  EXPECT_EQ(memory->value(), 37);
  EXPECT_EQ(busy->value(), 100) << "a jump of 500 write blocks shows 100";
  monitor.SetActivity(450);
  monitor.UpdateUI();
  EXPECT_EQ(busy->value(), 50) << "a drop shows the difference";
  EXPECT_FALSE(monitor.findChild<QLabel*>(QStringLiteral("m_Repeat_Times"))->isVisible());
}

TEST(cPAMonitor, WaitNSecondsClosesOnTheTenthTickWithoutRestart) {
  cPAMonitor monitor;
  QObject::connect(&monitor, &cPAMonitor::sig_Run, &monitor, &cPAMonitor::On_Run);
  QSignalSpy stopped(&monitor, &cPAMonitor::sig_MonitorStop);
  monitor.SetTriggerAction(2);
  monitor.SetWaitSeconds(5);
  monitor.show();
  EXPECT_EQ(monitor.Countdown(), -1);
  monitor.SetState(cPAMonitor::PostTrigger);
  EXPECT_EQ(monitor.Countdown(), 0);
  for (int tick = 1; tick <= 9; ++tick) {
    monitor.UpdateUI();
    if (tick == 4) monitor.SetState(cPAMonitor::PostTrigger);  // no restart
    EXPECT_TRUE(monitor.isVisible()) << tick;
  }
  monitor.UpdateUI();
  EXPECT_FALSE(monitor.isVisible());
  EXPECT_EQ(stopped.count(), 1);
  EXPECT_EQ(monitor.Countdown(), -1);
}

TEST(cPAMonitor, ActionsOnceTriggered) {
  {
    cPAMonitor monitor;  // stop immediately
    QSignalSpy run(&monitor, &cPAMonitor::sig_Run);
    monitor.SetTriggerAction(1);
    monitor.SetState(cPAMonitor::PostTrigger);
    ASSERT_EQ(run.count(), 1);
    EXPECT_FALSE(run[0][0].toBool());
  }
  {
    cPAMonitor monitor;  // fill the memory, then stop: stays open
    QSignalSpy run(&monitor, &cPAMonitor::sig_Run);
    monitor.SetTriggerAction(0);
    monitor.show();
    monitor.SetState(cPAMonitor::PostTrigger);
    for (int i = 0; i < 20; ++i) monitor.UpdateUI();
    EXPECT_EQ(run.count(), 0);
    EXPECT_TRUE(monitor.isVisible());
  }
}

TEST(cPAMonitor, RunsModallyAndStopsOnTheButton) {
  cPAMonitor monitor;
  monitor.SetProtocolName(QStringLiteral("eMMC.5.1"));
  QSignalSpy stopped(&monitor, &cPAMonitor::sig_MonitorStop);
  bool shown = false;
  WhenModalShown([&](QWidget* w) {
    shown = w == &monitor;
    EXPECT_EQ(monitor.findChild<QLabel*>(QStringLiteral("m_ProtocolName"))->text(),
              QStringLiteral("eMMC.5.1"));
    QTest::mouseClick(monitor.findChild<QPushButton*>(QStringLiteral("m_btnStop")), Qt::LeftButton);
  });
  monitor.On_Run(true);
  EXPECT_TRUE(shown);
  EXPECT_EQ(stopped.count(), 1);
  EXPECT_FALSE(monitor.isVisible());
}

}  // namespace
