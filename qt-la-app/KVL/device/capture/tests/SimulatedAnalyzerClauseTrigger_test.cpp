// The state-machine ("Parallel Clause") kind through the real controller
// and run library to the simulated analyzer: the editor's trigger is
// compiled into the 2568-byte program sent as command 1, a rate change
// recompiles it, and a trigger that no longer fits keeps the last program.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "SimulatedAnalyzerSession.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/capture/tests/CaptureFixture.h"
#include "device/wfm/WfmDataStore.h"
#include "trigger/record/ClauseSampleFile.h"
#include "trigger/record/ClauseSettingData.h"
#include "trigger/record/LeBytes.h"

namespace {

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

QVector<ClauseLabel> Labels() {
  QVector<ClauseLabel> v;
  v.append({"CH-00", 0, {0}});
  v.append({"CH-08", 0, {8}});
  v.append({"CH-40", 0, {40}});
  v.append({"Bus_[A7:A0]", 1, {0, 1, 2, 3, 4, 5, 6, 7}});
  v.append({"Bus_[A8:A1]", 1, {1, 2, 3, 4, 5, 6, 7, 8}});
  return v;
}

class SimulatedClauseTrigger : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simLog.isValid());
    sim.SetVariable("ZQ_SIM_BLOCK_LOG", simLog.path().toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    ASSERT_TRUE(sim.Start());
  }
  // True when the last block the analyzer took carries the image after the
  // command header.
  bool LastBlockCarries(const QByteArray& image) {
    const QList<QByteArray> blocks = Blocks(simLog.path());
    return !blocks.isEmpty() && blocks.last().indexOf(image) >= 24;
  }
  QTemporaryDir simLog;
  SimulatedAnalyzerSession sim;
};

}  // namespace

TEST_F(SimulatedClauseTrigger, EditedTriggerIsCompiledSentAndFollowsTheRate) {
  CaptureTestPage page;
  page.clauseLabels = Labels();
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slot = int(sim.Slot());
  capture.setVMIndex(&slot, 1);
  capture.setSampleRate(200000000);

  const auto samples = ClauseSampleFile::BuiltInSamples();
  ClauseTriggerEdit seen;
  page.clauseEditor = [&](ClauseTriggerEdit& edit) {
    seen = edit;
    edit.data = samples[5].data;  // "Edges Too Close": timer 0 of 100 ns
    return LevelTriggerEdit::Result::Accepted;
  };
  capture.TriggerSettingFrom(XRN_LaCapture::kClauseKind, true);
  EXPECT_EQ(seen.sampleRate, 200000000u);
  EXPECT_FALSE(seen.counterOnly);
  EXPECT_EQ(capture.ClauseSettingData(), samples[5].data);
  QByteArray image = capture.TriggerCommandImage();
  ASSERT_EQ(image.size(), 2568);
  EXPECT_EQ(uchar(image[39]), 0x80);
  EXPECT_EQ(LeBytes::Get32(reinterpret_cast<const uint8_t*>(image.constData()) + 1512), 8u);

  capture.ResendTriggerBlock();
  EXPECT_TRUE(LastBlockCarries(image));

  // 100 MHz: the timer now counts 10 periods.
  capture.setSampleRate(100000000);
  image = capture.TriggerCommandImage();
  ASSERT_EQ(image.size(), 2568);
  EXPECT_EQ(LeBytes::Get32(reinterpret_cast<const uint8_t*>(image.constData()) + 1512), 0u);
  capture.ResendTriggerBlock();
  EXPECT_TRUE(LastBlockCarries(image));

  // A condition on pod B does not fit at 2 GHz: the 100 MHz program stays.
  ClauseSettingData onPodB;
  ASSERT_TRUE(ClauseSettingData::Parse(samples[0].data, &onPodB));
  onPodB.conditions[0].sourceName = "CH-40";
  page.clauseEditor = [&](ClauseTriggerEdit& edit) {
    edit.data = onPodB.Serialize();
    return LevelTriggerEdit::Result::Accepted;
  };
  capture.TriggerSettingFrom(XRN_LaCapture::kClauseKind, true);
  const QByteArray podB = capture.TriggerCommandImage();
  ASSERT_EQ(podB.size(), 2568);
  EXPECT_NE(podB, image);
  capture.setSampleRate(2000000000);
  EXPECT_EQ(capture.TriggerCommandImage(), podB);
}

TEST_F(SimulatedClauseTrigger, CancelledEditorKeepsTheStoredTrigger) {
  CaptureTestPage page;
  page.clauseLabels = Labels();
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slot = int(sim.Slot());
  capture.setVMIndex(&slot, 1);
  capture.setSampleRate(200000000);
  const QByteArray stored = ClauseSampleFile::BuiltInSamples()[0].data;
  capture.SetClauseSettingData(stored);
  page.clauseEditor = [&](ClauseTriggerEdit& edit) {
    EXPECT_EQ(edit.data, stored);
    edit.data = QByteArray("changed");
    return LevelTriggerEdit::Result::Cancelled;
  };
  capture.TriggerSettingFrom(XRN_LaCapture::kClauseKind, true);
  EXPECT_EQ(capture.ClauseSettingData(), stored);
  EXPECT_NE(capture.TriggerRecord().triggerType(), XRN_LaCapture::kClauseKind);

  // Applied without a person: the stored trigger is compiled as it stands.
  capture.TriggerSettingFrom(XRN_LaCapture::kClauseKind, false);
  EXPECT_EQ(capture.TriggerCommandImage().size(), 2568);
}
