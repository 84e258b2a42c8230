// The 3-Wire plug-in as the program uses it: a generated capture of a
// HOLTEK LED driver's traffic is stored in an LA page, saved as a page file
// and opened again, and the host's decode thread runs the plug-in over the
// reopened page's waveform store.
//
// QRX_3WIRE_PAGE_FILE keeps the page file at that path (to open it in the
// program by hand).
#include <QMdiSubWindow>
#include <QReadLocker>
#include <QTest>
#include <QWriteLocker>
#include <memory>
#include <string>

#include "ThreeWireItems.h"
#include "ThreeWireTestBus.h"
#include "app/tests/PageWindowFixture.h"
#include "decode/LaDecodeHandler.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/WfmCaptureSource.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

namespace {

using Bus = ThreeWireTestBus;

// WRITE frames of two nibbles and COMMAND frames, CS active low, one clock
// per 40 samples.
Bus Traffic() {
  Bus bus(10);
  bus.Wait(200);
  for (int frame = 0; frame < 20; ++frame) {
    bus.Select();
    if (frame % 4 == 3) {
      bus.Field(4, 3);
      bus.Field(0x002, 9);
      bus.Field(0x006, 9);
    } else {
      bus.Field(5, 3);
      bus.Field(uint32_t(frame * 4), 7);
      bus.Nibble(uint32_t(frame & 0xF));
      bus.Nibble(uint32_t((frame + 1) & 0xF));
    }
    bus.Release();
    bus.Wait(300);
  }
  bus.Finish(500);
  return bus;
}

class ThreeWirePageFile : public PageWindowTest {
 protected:
  QMdiSubWindow* subOf(VirtualSubWindow* page) const {
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
      if (sub->widget() == page) return sub;
    return nullptr;
  }
};

TEST_F(ThreeWirePageFile, AGeneratedCaptureDecodesFromItsReopenedPageFile) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  const Bus bus = Traffic();
  const quint64 step = quint64(1000000000000LL / la->SampleRateHz);
  WaveformArea* area = la->Waveform();
  area->onClearWaveform();
  area->ReallocateWfmList(false);
  {
    WfmDataStore* store = area->DataStore();
    QWriteLocker lock(&store->lock);
    store->SetSampleBits(8);
    for (const Bus::Run& run : bus.Runs()) store->AppendSample(quint64(run.at) * step, &run.levels, 1);
    store->AppendSample(quint64(bus.End()) * step, &bus.Runs().back().levels, 1);
  }
  area->OnCaptureStored();
  area->RecalcLayout(true);

  const QString kept = qEnvironmentVariable("QRX_3WIRE_PAGE_FILE");
  const QString file = kept.isEmpty() ? folder.file("wire3.KWF") : kept;
  ASSERT_TRUE(window->RunSaveJob(la, file, subOf(la), QString()));
  bool loaded = false;
  window->LoadFile(file, window->PageCount(), &loaded);
  ASSERT_TRUE(loaded);
  auto* reopened = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened, la);

  WfmCaptureSource source(reopened->Waveform()->DataStore());
  LaDecodeHandler handler;
  QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler, &LaDecodeHandler::onThreadFinished,
                   Qt::QueuedConnection);
  handler.SetWaveData(&source, nullptr, false, reopened->SampleRateHz, 0, 0);
  handler.SetDeviceChannelCount(8);
  handler.LoadPlugin(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/Zq3Wire64.so");
  ASSERT_TRUE(handler.isBound());
  handler.ApplyDefaultSettings();
  handler.config().settings[1].first = 4 | 8;  // no RD, Active Low, rising
  ASSERT_TRUE(handler.StartDecode());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.IsBusy(); }, 60000));
  ASSERT_TRUE(handler.ResultsReady());
  const std::string items =
      JoinWords(reinterpret_cast<const uint32_t*>(handler.ResultValues()), handler.ResultCount());
  EXPECT_EQ(items.substr(0, 9 * 6 + 8), "00100000 01400005 02000000 08000000 08000001 00100000 01400005");
  EXPECT_NE(items.find("01010004 04000002 04000006 00100000"), std::string::npos);
  EXPECT_EQ(handler.ResultCount(), 1 + 15 * 5 + 5 * 4);
  EXPECT_EQ(handler.ChannelText(1), "1 WR");
  const QList<QByteArray> lines = handler.ReportText().split('\n');
  EXPECT_TRUE(lines[0].contains("||Clock,Operation,Command,Address,Data"));
  EXPECT_TRUE(lines.size() > 30);
}

}  // namespace
