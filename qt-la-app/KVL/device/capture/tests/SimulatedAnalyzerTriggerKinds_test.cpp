// The timeout, width, multi-level and setup/hold kinds through the real run
// library to the simulated analyzer: each image arrives with its length,
// and after a rate change the timeout's ticks follow the new trigger clock.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "SimulatedAnalyzerSession.h"
#include "core/TriggerClockRate.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/capture/tests/CaptureFixture.h"
#include "device/wfm/WfmDataStore.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/MultiTrigLayout.h"
#include "trigger/record/SetupHoldCmd.h"
#include "trigger/record/TimeoutCommand.h"
#include "trigger/record/WidthTriggerBlock.h"

namespace {

// Every block the simulated analyzer's data pipe took, in order.
QList<QByteArray> Blocks(const QString& folder) {
  QList<QByteArray> blocks;
  QFile file(folder + "/sim0.blocks");
  if (!file.open(QIODevice::ReadOnly)) return blocks;
  const QByteArray all = file.readAll();
  int at = 0;
  while (at + 4 <= all.size()) {
    const uint32_t n = LeBytes::Get32(reinterpret_cast<const uint8_t*>(all.constData()) + at);
    at += 4;
    if (n > uint32_t(all.size() - at)) break;
    blocks << all.mid(at, int(n));
    at += int(n);
  }
  return blocks;
}

uint64_t Ticks(const QByteArray& b) {
  uint64_t v = 0;
  for (int k = 5; k >= 0; --k) v = v << 8 | uchar(b[64 + k]);
  return v;
}

class SimulatedTriggerKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simLog.isValid());
    sim.SetVariable("ZQ_SIM_BLOCK_LOG", simLog.path().toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim.Start());
  }
  // The controller's current image, of length n, when the last block the
  // analyzer took carries it after the command header (blocks are padded
  // to whole kilobytes, so the image is followed by zeros).
  QByteArray Sent(const XRN_LaCapture& capture, int n) {
    const QByteArray image = capture.TriggerCommandImage();
    const QList<QByteArray> blocks = Blocks(simLog.path());
    if (image.size() != n || blocks.isEmpty()) return QByteArray();
    const QByteArray& last = blocks.last();
    const int at = last.indexOf(image);
    if (at < 24) return QByteArray();
    for (int i = at + n; i < last.size(); ++i)
      if (last[i] != 0) return QByteArray();
    return image;
  }
  QTemporaryDir simLog;
  SimulatedAnalyzerSession sim;
};

}  // namespace

TEST_F(SimulatedTriggerKinds, EachKindSendsItsImage) {
  CaptureTestPage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slot = int(sim.Slot());
  capture.setVMIndex(&slot, 1);
  capture.setSampleRate(100000000);

  page.editor = [](LevelTriggerEdit& edit) {
    ChannelMask128 value, enable;
    enable.set(3, true);
    enable.set(4, true);
    value.set(4, true);
    if (edit.kind == 6) {
      TimeoutSettings s;
      s.timeNs = 10000;
      s.labelName = QStringLiteral("BUS");
      s.Write(edit.record->pageSettings());
      BuildTimeoutCommand(edit.block.bytes, value, enable, s.timeNs, TriggerClockRate(edit.sampleRate), false,
                          false);
    } else if (edit.kind == 5) {
      WidthSettings s;
      s.condition = WidthTrigger::Greater;
      s.t1Ns = 1000;
      s.Write(edit.record->pageSettings());
      EncodeWidthCondition(&edit.block, value, enable, 1000, 1000, edit.sampleRate, s.condition, false);
    } else if (edit.kind == 3) {
      uint8_t* layout = edit.record->pageSettings();
      std::memset(layout, 0, 128);
      layout[MultiTrigLayout::kStored] = 1;
      layout[MultiTrigLayout::kKinds] = 1;
      edit.block.setWord16(150, 1);
      edit.block.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 7, true);
    }
    return LevelTriggerEdit::Result::Accepted;
  };
  page.simpleEditor = [](SimpleTriggerEdit& edit) {
    uint8_t* area = edit.record->pageSettings();
    area[SetupHoldCmd::kFlags] = SetupHoldCmd::kFlagStored | (SetupHoldCmd::kEdgeRising << 2);
    area[SetupHoldCmd::kMask] = 0xFE;
    LeBytes::Put64(area + SetupHoldCmd::kSetupPs, 50000);
    edit.command = QByteArray(SetupHoldCmd::kSize, '\0');
    SetupHoldCmd::Build(*edit.record, edit.channelCount, reinterpret_cast<uint8_t*>(edit.command.data()));
    return LevelTriggerEdit::Result::Accepted;
  };

  capture.TriggerSettingFrom(6, true);
  QByteArray timeout = Sent(capture, 304);
  ASSERT_EQ(timeout.size(), 304);
  EXPECT_EQ(uchar(timeout[8]), 3);
  EXPECT_EQ(Ticks(timeout), 1000u);

  capture.TriggerSettingFrom(5, true);
  QByteArray width = Sent(capture, 1180);
  ASSERT_EQ(width.size(), 1180);
  EXPECT_EQ(LeBytes::Get64(reinterpret_cast<const uint8_t*>(width.constData()) + 32) & 0xFFFFFFFFFull, 100u);

  capture.TriggerSettingFrom(3, true);
  QByteArray multi = Sent(capture, 1180);
  ASSERT_EQ(multi.size(), 1180);
  EXPECT_EQ(uchar(multi[668]), 0x80);  // the rising edge on channel 7

  capture.TriggerSettingFrom(42, true);
  QByteArray setupHold = Sent(capture, 116);
  ASSERT_EQ(setupHold.size(), 116);
  EXPECT_EQ(uchar(setupHold[52 + 2]), 0x85);  // 50 ns at 100 MHz: 5 samples

  // Back to the timeout kind; the rate changes before the next capture.
  capture.TriggerSettingFrom(6, false);
  capture.setSampleRate(1000000000);
  capture.RebuildTriggerBlock();
  capture.ResendTriggerBlock();
  timeout = Sent(capture, 304);
  ASSERT_EQ(timeout.size(), 304);
  EXPECT_EQ(Ticks(timeout), 2500u);
}
