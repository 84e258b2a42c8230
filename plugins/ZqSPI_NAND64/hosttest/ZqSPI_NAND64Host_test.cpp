// The SPI NAND plug-in as the program uses it: found in the plug-in folder,
// bound by the decoder host, set up through its dialog and run by the host's
// decode thread over a capture kept in a page's waveform store.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "LineCaptureStore.h"
#include "ModalDriver.h"
#include "SpiNandTestBus.h"
#include "decode/LaDecodeHandler.h"
#include "la/decoding/WfmCaptureSource.h"

namespace {

QString PluginPath() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqSPI_NAND64.so"; }

struct HostedCapture {
  WfmDataStore store;
  std::unique_ptr<WfmCaptureSource> source;
  LaDecodeHandler handler;

  explicit HostedCapture(SpiNandTestBus& bus) {
    bus.Finish();
    FillStore(store, bus.capture, 10000);  // 100 MHz
    source = std::make_unique<WfmCaptureSource>(&store);
    QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler,
                     &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
    handler.SetWaveData(source.get(), nullptr, false, 100000000, 0, 0);
    handler.SetDeviceChannelCount(8);
    handler.LoadPlugin(PluginPath());
    handler.ApplyDefaultSettings();
  }
  bool Decode() {
    return handler.StartDecode() && QTest::qWaitFor([&] { return !handler.IsBusy(); }, 60000) &&
           handler.ResultsReady();
  }
};

SpiNandTestBus Traffic() {
  SpiNandTestBus bus(2, 1);
  bus.Idle(20);
  for (int i = 0; i < 3; ++i) {
    bus.Select();
    bus.Host(0x0F);
    bus.Host(0xC0);
    bus.Flash(0x01);
    bus.Deselect(30);
  }
  bus.Select();
  bus.Host(0x06);
  bus.Deselect(30);
  return bus;
}

TEST(ZqSPI_NAND64Host, FoundBoundAndDecodedThroughItsDialog) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  ASSERT_TRUE(QFileInfo::exists(PluginPath()));
  SpiNandTestBus bus = Traffic();
  HostedCapture hosted(bus);
  LaDecodeHandler& h = hosted.handler;
  ASSERT_TRUE(h.isBound()) << h.library().errorString().toStdString();
  EXPECT_EQ(h.ReportColumns(&h.config()), "clock,Op Code,Address,Dummy,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Memo");

  QString title;
  WhenModalShown(
      [&](QWidget* dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QComboBox*>("m_cbVendor")->setCurrentText("Winbond");
        QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
      },
      std::make_shared<bool>(true));
  ASSERT_TRUE(h.OpenConfigDialog());
  EXPECT_EQ(title, "SPI NAND Settings");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.IsBusy(); }, 60000));
  ASSERT_TRUE(h.ResultsReady());
  // The opening end item, three polls of opcode, address, status and end,
  // WREN and its end: two entries each, and the terminator.
  ASSERT_EQ(h.ResultCount(), 2 * (1 + 3 * 4 + 2) + 1);
  int32_t pair[3] = {2, h.ResultValues()[2], h.ResultValues()[3]};
  _PLUGINCFG cfg = h.config();
  cfg.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
  char text[128];
  ASSERT_TRUE(h.library().DataConv(&cfg, uint64_t(uintptr_t(pair)), text, sizeof text));
  EXPECT_STREQ(text, "(0F)RDSR");
  const QByteArray report = h.ReportText();
  EXPECT_TRUE(report.contains("Read Status Register(0F)")) << report.toStdString();
  EXPECT_TRUE(report.contains("(Repeat: 2 Times)"));
  EXPECT_TRUE(report.contains("Write Enable(06): x1"));
}

}  // namespace
