// The quick setup of the LA page: chosen in the tool bar's menu, confirmed
// in its dialog, and sent to the simulated analyzer at once.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "ModalDriver.h"
#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/DeviceLibrary.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/record/LeBytes.h"

namespace {

// Answers the next modal dialog by clicking its button of that name.
void AnswerNextDialog(const char* button, bool* seen) {
  WhenModalShown([button, seen](QWidget* modal) {
    *seen = true;
    if (auto* b = modal->findChild<QAbstractButton*>(button)) b->click();
  });
}

std::vector<QByteArray> Blocks(const QString& folder) {
  std::vector<QByteArray> blocks;
  for (const QString& name : QDir(folder).entryList({"*.blocks"}, QDir::Files)) {
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray all = f.readAll();
    for (int at = 0; at + 4 <= all.size();) {
      const quint32 n = LeBytes::Get32(reinterpret_cast<const uint8_t*>(all.constData() + at));
      if (at + 4 + int(n) > all.size()) break;
      blocks.push_back(all.mid(at + 4, int(n)));
      at += 4 + int(n);
    }
  }
  return blocks;
}

QAction* QuickEntry(LaToolBar* bar, const QString& text) {
  for (QAction* a : bar->QuickSetMenu()->actions())
    if (a->text() == text) return a;
  return nullptr;
}

TEST(LaPageQuickSetup, AnUnknownEnvironmentDoesNothing) {
  LaSubWindow page;
  const LaCaptureSettings before = page.Capture()->Settings();
  page.on_QuickEnvSelQRX(99, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(page.Capture()->Settings().selectedRate, before.selectedRate);
  EXPECT_EQ(page.Capture()->Settings().thresholds, before.thresholds);
}

TEST(LaPageQuickSetup, CancelledConfirmationChangesNothing) {
  LaSubWindow page;
  page.Capture()->setThreshold(1000, 0);
  const int rows = page.Waveform()->LabelCount();
  bool seen = false;
  AnswerNextDialog("bnCancel", &seen);
  page.on_QuickEnvSelQRX(0, 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(page.Capture()->GetThreshold(0), 1000);
  EXPECT_EQ(page.Waveform()->LabelCount(), rows);
}

class LaPageQuickSetupOnAnalyzer : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit());
    sim_.SetVariable("ZQ_SIM_BLOCK_LOG", log_.path().toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim_.Start());
    family_ = DeviceFamily;
    DeviceFamily = 1;
  }
  void TearDown() override { DeviceFamily = family_; }

  QTemporaryDir home_;
  QTemporaryDir log_;
  SimulatedAnalyzerSession sim_;
  int family_ = 1;
};

TEST_F(LaPageQuickSetupOnAnalyzer, DefaultLaSendsTheLevelTriggerWithItsDefaults) {
  LaSubWindow page;
  page.SlotNumber[0] = int(sim_.Slot());
  page.SlotCount = 1;
  page.Capture()->SetCommandSettleMs(0);
  page.RefreshModelId(true);
  page.Capture()->setThreshold(900, 0);
  QAction* entry = QuickEntry(page.ToolBar(), "Default (LA)");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  const size_t before = Blocks(log_.path()).size();
  bool seen = false;
  AnswerNextDialog("bnOK", &seen);
  entry->trigger();
  EXPECT_TRUE(seen);

  EXPECT_EQ(page.Capture()->GetSelectedSampleRate(), 200000000u);
  for (int pod = 0; pod < 16; ++pod) EXPECT_EQ(page.Capture()->GetThreshold(pod), 1600) << pod;
  EXPECT_EQ(page.Capture()->TriggerRecord().triggerType(), 2);
  EXPECT_GE(page.Waveform()->LabelCount(), 4);

  std::vector<QByteArray> blocks;
  ASSERT_TRUE(WaitFor([&] {
    blocks = Blocks(log_.path());
    return blocks.size() > before;
  }));
  // The run library sends the image behind its command header.
  QByteArray expected(1180, '\0');
  XRN_LaCapture::QuickLevelImageDefaults(reinterpret_cast<uint8_t*>(expected.data()), true);
  const auto* b = reinterpret_cast<const uint8_t*>(expected.constData());
  EXPECT_EQ(LeBytes::Get64(b + 32), 1ull << 63);
  EXPECT_EQ(LeBytes::Get16(b + 150), 1);
  EXPECT_EQ(b[668], 1);
  bool found = false;
  for (size_t i = before; i < blocks.size(); ++i) found = found || blocks[i].contains(expected);
  EXPECT_TRUE(found) << "the level image reached the analyzer";
}

}  // namespace
