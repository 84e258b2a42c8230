// The serial PSRAM plug-in as the program uses it: found in the plug-in
// folder, bound by the decoder host, set up through its dialog and run by
// the host's decode thread over a capture kept in a page's waveform store;
// the latency file lands in the host's working folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "LineCaptureStore.h"
#include "ModalDriver.h"
#include "PsramTestBus.h"
#include "core/WorkDirectories.h"
#include "decode/LaDecodeHandler.h"
#include "la/decoding/WfmCaptureSource.h"

namespace {

QString PluginPath() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqS_PSRAM64.so"; }

TEST(ZqS_PSRAM64Host, FoundBoundAndDecodedThroughItsDialog) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  ASSERT_TRUE(QFileInfo::exists(PluginPath()));
  PsramTestBus bus;
  bus.Begin();
  bus.Clock(0x20);  // Linear Burst Read, latency 3
  for (uint32_t b : {0x00u, 0x01u, 0x02u, 0x03u}) bus.Clock(b);
  for (int i = 0; i < 3; ++i) bus.Clock(0);
  for (char c : std::string("PSRAM")) bus.Strobe(uint8_t(c));
  bus.End();
  bus.Finish();
  WfmDataStore store;
  FillStore(store, bus.capture, 5000);  // 200 MHz
  WfmCaptureSource source(&store);
  LaDecodeHandler h;
  QObject::connect(&h, &LaDecodeHandler::sig_resultReady, &h, &LaDecodeHandler::onThreadFinished,
                   Qt::QueuedConnection);
  h.SetWaveData(&source, nullptr, false, 200000000, 0, 0);
  h.SetDeviceChannelCount(16);
  h.LoadPlugin(PluginPath());
  ASSERT_TRUE(h.isBound()) << h.library().errorString().toStdString();
  h.ApplyDefaultSettings();
  EXPECT_EQ(h.ChannelText(19), "19 DQS2");
  EXPECT_TRUE(h.ReportColumns(&h.config()).startsWith("Clock,Command,Address,Latency,D0,D1,"));

  WhenModalShown(
      [&](QWidget* dialog) {
        dialog->findChild<QComboBox*>("m_cbLatchEdge")->setCurrentText("SDR");
        QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
      },
      std::make_shared<bool>(true));
  ASSERT_TRUE(h.OpenConfigDialog());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.IsBusy(); }, 60000));
  ASSERT_TRUE(h.ResultsReady());
  std::vector<uint32_t> data;
  for (qint64 i = 0; i < h.ResultCount(); ++i) {
    const uint32_t word = uint32_t(h.ResultValues()[i]);
    if (word >> 28 == 0x9) data.push_back(word & 0xFF);
  }
  EXPECT_EQ(data, (std::vector<uint32_t>{'P', 'S', 'R', 'A', 'M'}));
  const QByteArray report = h.ReportText();
  EXPECT_TRUE(report.contains("\"Linear Burst Read(20)\",\"00010203\",\"x03\",\"50\",\"53\""))
      << report.toStdString();
  EXPECT_TRUE(report.contains("\"PSRAM\""));
  EXPECT_TRUE(QFileInfo::exists(QDir(GetWorkingDirectory()).filePath("S_PSRAM_Params.csv")))
      << "the default latency file, in the host's working folder";
}

}  // namespace
