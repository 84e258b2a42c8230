// The 10BASE-T1S, DP AUX and BiSS-C pages on the simulated analyzer behind
// the real run library: the capture controller loads the kind's trigger
// mode, runs the page and sends its image as command 1, and the analyzer's
// data pipe carries exactly the image the page builds for the stored record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "trigger/bissc/BissC_Trigger.h"
#include "trigger/dpaux/DP_AUX_Trigger.h"
#include "trigger/protocol/ProtocolTriggerPageKinds.h"
#include "trigger/protocol/ProtocolTriggerPages.h"
#include "trigger/xbaset1s/XBaseT1S_Trigger.h"

namespace {

class HeadlessPage : public LaCapturePage {
 public:
  ProtocolTriggerEdit::Result EditProtocolTrigger(ProtocolTriggerEdit& edit) override {
    return RunProtocolTriggerPage(edit, nullptr, nullptr);
  }
};

// The payloads of the blocks the analyzer's data pipe took, in order.
QByteArray PipeStream(const QString& folder) {
  const QStringList logs = QDir(folder).entryList({"sim*.blocks"}, QDir::Files);
  if (logs.size() != 1) return {};
  QFile f(folder + "/" + logs.first());
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  QByteArray stream;
  for (int at = 0; at + 4 <= all.size();) {
    const int n = int(LeBytes::Get32(reinterpret_cast<const uint8_t*>(all.constData()) + at));
    if (n < 0 || at + 4 + n > all.size()) break;
    stream += all.mid(at + 4, n);
    at += 4 + n;
  }
  return stream;
}

}  // namespace

TEST(BusTriggerPagesSimulated, EachPageSendsItsImageAsCommandOne) {
  QTemporaryDir blockLog;
  ASSERT_TRUE(blockLog.isValid());
  SimulatedAnalyzerSession sim;
  sim.SetVariable("ZQ_SIM_BLOCK_LOG", blockLog.path().toLocal8Bit());
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  ASSERT_TRUE(sim.Start());
  ASSERT_TRUE(sim.CanCapture());
  RegisterProtocolTriggerPages();

  HeadlessPage page;
  WfmDataStore store;
  store.Create();
  XRN_LaCapture capture(&page, &store);
  capture.SetCommandSettleMs(0);
  int slot = int(sim.Slot());
  capture.setVMIndex(&slot, 1);
  capture.ApplyMemoryDepth(1ll << 20);
  struct Kind {
    int kind;
    int length;
    std::function<VirtualClauseTrig_UI*(LaTrigRecord*)> offScreen;
  } kinds[] = {
      {XBaseT1S_Trigger::kKind, 564,
       [](LaTrigRecord* r) { return new XBaseT1S_Trigger(r, nullptr, 0, nullptr); }},
      {DP_AUX_Trigger::kKind, 484,
       [](LaTrigRecord* r) { return new DP_AUX_Trigger(r, nullptr, 0, nullptr); }},
      {BissC_Trigger::kKind, 344, [](LaTrigRecord* r) { return new BissC_Trigger(r, nullptr, 0, nullptr); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    QSignalSpy failed(&capture, &XRN_LaCapture::sig_FwLoadFailed);
    capture.TriggerSettingFrom(k.kind, false);
    ASSERT_TRUE(failed.isEmpty()) << "the trigger mode loads";
    LaTrigRecord copy = capture.TriggerRecord();
    EXPECT_EQ(copy.triggerType(), k.kind);
    std::unique_ptr<VirtualClauseTrig_UI> offScreen(k.offScreen(&copy));
    std::unique_ptr<uint8_t[]> built(offScreen->BuildCmd());
    const QByteArray expected(reinterpret_cast<const char*>(built.get()), k.length);
    EXPECT_EQ(capture.TriggerCommandImage(), expected);

    QSignalSpy cleared(&capture, &XRN_LaCapture::ClearRunning);
    capture.BeginCapture();
    ASSERT_TRUE(WaitFor([&] { return !cleared.isEmpty() || !failed.isEmpty(); }));
    ASSERT_TRUE(failed.isEmpty());
    EXPECT_GE(PipeStream(blockLog.path()).indexOf(expected), 0) << "the image reached the analyzer";
  }
  for (int kind : {XBaseT1S_Trigger::kKind, DP_AUX_Trigger::kKind, BissC_Trigger::kKind})
    ProtocolTriggerPages::Unregister(kind);
}
