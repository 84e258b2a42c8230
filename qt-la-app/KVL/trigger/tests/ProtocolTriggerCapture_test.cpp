// A protocol trigger page driven by the real capture controller: the page
// is run as the controller asks (shown, or storing the default trigger),
// its image goes out as command 1 after a pass count of 0, and a repeated
// capture's images carry the timer values of the sweep. The call order is
// checked on the recording device; the same road then runs on the
// simulated analyzer behind the real run library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "SimulatedAnalyzerSession.h"
#include "TestBusTrigger.h"
#include "WaitFor.h"
#include "core/ProgramConfig.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/capture/tests/FakeDevice.h"
#include "device/wfm/WfmDataStore.h"
#include "trigger/protocol/ProtocolTriggerPages.h"
#include "trigger/record/AdvTrigSweep.h"
#include "trigger/record/LaTrigRecordTable.h"

namespace {

constexpr int kTestKind = 9;

// A logic-analyzer page whose protocol triggers are the test bus page.
class ProtocolPage : public LaCapturePage {
 public:
  ProtocolTriggerEdit::Result EditProtocolTrigger(ProtocolTriggerEdit& edit) override {
    modes << int(edit.mode);
    return RunProtocolTriggerPage(edit, nullptr, nullptr);
  }
  QList<int> modes;
};

void RegisterTestPage() {
  ProtocolTriggerPages::Register(
      kTestKind, [](LaTrigRecord* r, int, QWidget* parent) { return new TestBusTrigger(r, parent); });
}

// The clause packed as the image carries it, for a timer 1 value.
QByteArray PackedWithTimer(LaTrigRecord record, uint64_t timer) {
  record.setTimerValue(0, timer);
  QByteArray packed(kClausePayloadSize, '\0');
  PackClauseCommon(record.clause(), reinterpret_cast<uint8_t*>(packed.data()), false);
  return packed;
}

void WriteSweep(const AdvTrigParams& p) {
  QFile::remove(SettingsFilePath("UserEnv_PA.zqr"));
  ResetAdvTrigSweep();
  SaveAdvTrigParams(p);
}

class ProtocolTriggerCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestPage();
    QFile::remove(SettingsFilePath("UserEnv_PA.zqr"));
    device.Install();
    store.Create();
    capture = std::make_unique<XRN_LaCapture>(&page, &store);
    capture->SetCommandSettleMs(0);
    int slot = 3;
    capture->setVMIndex(&slot, 1);
    device.calls.clear();
    device.images.clear();
  }
  void TearDown() override {
    capture.reset();
    DeviceApi::Clear();
    ProtocolTriggerPages::Unregister(kTestKind);
    QFile::remove(SettingsFilePath("UserEnv_PA.zqr"));
    ResetAdvTrigSweep();
  }
  // The last pass count set before the n-th image went out.
  std::string PassCountBeforeImage(size_t n) const {
    size_t seen = 0;
    std::string last;
    for (const std::string& c : device.calls) {
      if (c.rfind("paSetPassCnt(3,", 0) == 0) last = c;
      if (c.rfind("paSendCmd(3,1,", 0) == 0 && seen++ == n) return last;
    }
    return "no image";
  }
  FakeDevice device;
  ProtocolPage page;
  WfmDataStore store;
  std::unique_ptr<XRN_LaCapture> capture;
};

}  // namespace

TEST_F(ProtocolTriggerCapture, KindSetByCodeStoresAndSendsTheDefaultTrigger) {
  capture->TriggerSettingFrom(kTestKind, false);
  EXPECT_EQ(page.modes, QList<int>{int(ProtocolTriggerEdit::Mode::Default)});
  const LaTrigRecord& r = capture->TriggerRecord();
  EXPECT_EQ(r.triggerType(), kTestKind);
  EXPECT_EQ(uint32_t(r.stateButton(0)), 0x80000001u);
  ASSERT_EQ(device.CallsOf("paSendCmd(3,1,307)").size(), 1u);
  EXPECT_EQ(PassCountBeforeImage(0), "paSetPassCnt(3,0)");
  LaTrigRecord copy = r;
  TestBusTrigger offScreen(&copy, nullptr);
  std::unique_ptr<uint8_t[]> expected(offScreen.BuildCmd());
  EXPECT_EQ(device.images.back(), QByteArray(reinterpret_cast<const char*>(expected.get()), 307));
  EXPECT_EQ(capture->TriggerCommandImage(), device.images.back());
  EXPECT_EQ(capture->UsedChannels(), (QList<int>{0, 1}));
  EXPECT_EQ(capture->TriggerRecordTable().at(kTestKind).triggerType(), kTestKind);
}

TEST_F(ProtocolTriggerCapture, ShownPageSendsOnOkAndRestoresOnCancel) {
  auto answer = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* shown = dynamic_cast<TestBusTrigger*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      shown->OnBnClickedBnAddstate();
      (ok ? shown->bnOK : shown->bnCancel)->click();
    });
  };
  answer(false);
  capture->TriggerSettingFrom(kTestKind, true);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
  EXPECT_TRUE(device.CallsOf("paSendCmd(3,1,307)").empty());
  answer(true);
  capture->TriggerSettingFrom(kTestKind, true);
  const LaTrigRecord& r = capture->TriggerRecord();
  EXPECT_EQ(r.triggerType(), kTestKind);
  EXPECT_EQ(uint32_t(r.stateButton(1)), 0x80010002u);
  ASSERT_EQ(device.CallsOf("paSendCmd(3,1,307)").size(), 1u);
  EXPECT_EQ(PassCountBeforeImage(device.CallsOf("paSendCmd(3,1,").size() - 1), "paSetPassCnt(3,0)");
  EXPECT_EQ(device.images.back().mid(48, kClausePayloadSize), PackedWithTimer(r, r.timerValue(0)));
}

TEST_F(ProtocolTriggerCapture, RepeatedCaptureSendsTheSweptTimer) {
  capture->ApplyStorageMode(1);
  capture->TriggerSettingFrom(kTestKind, false);
  WriteSweep({100, 120, 10, 0, 0, AdvTrigParams::kAdjustTimer, 0, 0});
  const LaTrigRecord base = capture->TriggerRecord();
  EXPECT_TRUE(capture->AdjustTriggerTimer(true));
  QList<QByteArray> sent;
  bool going = true;
  for (int i = 0; i < 5 && going; ++i) {
    device.images.clear();
    // The first start runs the whole device-memory start; the image the
    // later ones send is the same command image, sent again.
    if (i == 0) {
      capture->BeginCapture();
      capture->CheckDsoReady();
      EXPECT_GE(device.IndexOf("laRun(3)"), 0);
      capture->AbortCapture(false);
    } else {
      capture->ResendTriggerBlock();
    }
    ASSERT_FALSE(device.images.empty());
    sent << device.images.back().mid(48, kClausePayloadSize);
    going = capture->AdjustTriggerTimer(false);
  }
  EXPECT_FALSE(going);
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0], PackedWithTimer(base, 20));
  EXPECT_EQ(sent[1], PackedWithTimer(base, 22));
  EXPECT_EQ(sent[2], PackedWithTimer(base, 24));
}

TEST_F(ProtocolTriggerCapture, LevelKindsAreNotSwept) {
  WriteSweep({100, 120, 10, 0, 0, AdvTrigParams::kAdjustTimer, 0, 0});
  capture->TriggerSettingFrom(2, false);
  const QByteArray image = capture->TriggerCommandImage();
  EXPECT_TRUE(capture->AdjustTriggerTimer(true));
  EXPECT_TRUE(capture->AdjustTriggerTimer(false));
  EXPECT_EQ(capture->TriggerCommandImage(), image);
}

// The same road on the simulated analyzer: what its data pipe took.
TEST(ProtocolTriggerSimulated, RepeatedCaptureImagesCarryTheSweep) {
  QTemporaryDir blockLog;
  ASSERT_TRUE(blockLog.isValid());
  SimulatedAnalyzerSession sim;
  sim.SetVariable("ZQ_SIM_BLOCK_LOG", blockLog.path().toLocal8Bit());
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  ASSERT_TRUE(sim.Start());
  ASSERT_TRUE(sim.CanCapture());
  RegisterTestPage();
  WriteSweep({100, 120, 10, 0, 0, AdvTrigParams::kAdjustTimer, 0, 0});

  ProtocolPage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slot = int(sim.Slot());
  capture.setVMIndex(&slot, 1);
  capture.ApplyMemoryDepth(1ll << 20);
  capture.ApplyStorageMode(1);
  capture.TriggerSettingFrom(kTestKind, false);
  const LaTrigRecord base = capture.TriggerRecord();
  const QByteArray defaultImage = capture.TriggerCommandImage();
  ASSERT_EQ(defaultImage.size(), 307);

  capture.AdjustTriggerTimer(true);
  bool going = true;
  int captures = 0;
  while (going && captures < 5) {
    QSignalSpy cleared(&capture, &XRN_LaCapture::ClearRunning);
    QSignalSpy failed(&capture, &XRN_LaCapture::sig_FwLoadFailed);
    capture.BeginCapture();
    ASSERT_TRUE(WaitFor([&] { return !cleared.isEmpty() || !failed.isEmpty(); }));
    ASSERT_TRUE(failed.isEmpty());
    ++captures;
    going = capture.AdjustTriggerTimer(false);
  }
  EXPECT_EQ(captures, 3);

  // The analyzer's data pipe (32-bit length, then the block) carries the
  // command blocks in its own chunks: the images are found in the stream
  // of their payloads, in the order they went out.
  QStringList logs = QDir(blockLog.path()).entryList({"sim*.blocks"}, QDir::Files);
  ASSERT_EQ(logs.size(), 1);
  QFile f(blockLog.path() + "/" + logs.first());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray all = f.readAll();
  QByteArray stream;
  for (int at = 0; at + 4 <= all.size();) {
    const int n = int(LeBytes::Get32(reinterpret_cast<const uint8_t*>(all.constData()) + at));
    if (n < 0 || at + 4 + n > all.size()) break;
    stream += all.mid(at + 4, n);
    at += 4 + n;
  }
  const int first = stream.indexOf(defaultImage);
  ASSERT_GE(first, 0) << "the default trigger's image reached the analyzer";
  int at = first;
  for (uint64_t timer : {20, 22, 24}) {
    QByteArray image = defaultImage;
    image.replace(48, kClausePayloadSize, PackedWithTimer(base, timer));
    const int found = stream.indexOf(image, at + 1);
    EXPECT_GT(found, at) << "timer " << timer;
    if (found > at) at = found;
  }
  QByteArray past = defaultImage;
  past.replace(48, kClausePayloadSize, PackedWithTimer(base, 26));
  EXPECT_LT(stream.indexOf(past), 0) << "the ended series sends no further value";
  ProtocolTriggerPages::Unregister(kTestKind);
  QFile::remove(SettingsFilePath("UserEnv_PA.zqr"));
  ResetAdvTrigSweep();
}
