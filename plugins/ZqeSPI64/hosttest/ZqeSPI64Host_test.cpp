// The eSPI plug-in as the program uses it: found in the plug-in folder,
// bound by the decoder host, run by the host's decode thread over the
// simulated analyzer's eSPI script kept in the page's waveform store, and
// checked against the simulator's own copy of the traffic.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "CaptureEngine.h"
#include "ModalDriver.h"
#include "decode/LaDecodeHandler.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/WfmCaptureSource.h"

namespace {

struct SimCapture {
  simanalyzer::SampleTruth truth;
  WfmDataStore store;
  std::unique_ptr<WfmCaptureSource> source;

  SimCapture() {
    simanalyzer::CaptureSettings settings;
    settings.channelMask = 0xFF;
    settings.channelWidth = 8;
    settings.sampleCount = 1u << 18;
    settings.busScript = simanalyzer::kBusEspi;
    truth = simanalyzer::CaptureEngine::capture(settings, 7);
    const quint64 psPerSample = 1000000000000ull / settings.sampleRateHz;
    store.SetSampleBits(8);
    store.Create();
    uint32_t last = ~0u;
    for (size_t i = 0; i < truth.samples.size(); ++i) {
      if (truth.samples[i] == last) continue;
      last = truth.samples[i];
      const uchar byte = uchar(last);
      store.AppendSample(quint64(i) * psPerSample, &byte, 1);
    }
    const uchar byte = uchar(last);
    store.AppendSample(quint64(truth.samples.size() - 1) * psPerSample, &byte, 1);
    source = std::make_unique<WfmCaptureSource>(&store);
  }
};

QString PluginPath() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqeSPI64.so"; }

struct BoundDecoder {
  LaDecodeHandler handler;
  explicit BoundDecoder(SimCapture& capture) {
    QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler,
                     &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
    handler.SetWaveData(capture.source.get(), nullptr, false, qint64(capture.truth.settings.sampleRateHz), 0,
                        0);
    handler.SetDeviceChannelCount(8);
    handler.LoadPlugin(PluginPath());
    handler.ApplyDefaultSettings();
  }
  bool Decode() {
    return handler.StartDecode() && QTest::qWaitFor([&] { return !handler.IsBusy(); }, 60000) &&
           handler.ResultsReady();
  }
};

struct Phases {
  std::vector<uint8_t> command, response;
};

// Command and response bytes per transaction, from the host's result lists.
std::vector<Phases> Transactions(const LaDecodeHandler& h, int* mismatches) {
  std::vector<Phases> out;
  bool response = false;
  *mismatches = 0;
  for (qint64 i = 0; i + 1 < h.ResultCount(); i += 2) {
    const uint32_t header = uint32_t(h.ResultValues()[i]);
    const uint32_t value = uint32_t(h.ResultValues()[i + 1]);
    EXPECT_EQ(h.ResultPositions()[i], h.ResultPositions()[i + 1]) << "both words of a row at one position";
    switch (header & 0xFF) {
      case 0:
        out.push_back({});
        response = false;
        out.back().command.push_back(uint8_t(value));
        break;
      case 6:
        response = true;
        break;
      case 25:
      case 26:
        ++*mismatches;
        (response ? out.back().response : out.back().command).push_back(uint8_t(value >> 8));
        break;
      case 12:
      case 13:
        break;
      default:
        if (!out.empty()) (response ? out.back().response : out.back().command).push_back(uint8_t(value));
    }
  }
  return out;
}

TEST(ZqeSPI64Host, FoundInThePluginFolderAndBound) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  ASSERT_TRUE(QFileInfo::exists(PluginPath()));
  SimCapture capture;
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.handler.isBound()) << decoder.handler.library().errorString().toStdString();
  EXPECT_EQ(decoder.handler.ReportColumns(&decoder.handler.config()),
            "Clock,OpCode/Response,CycType,Tag,LEN,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Status,CRC,Memo");
  EXPECT_EQ(decoder.handler.ChannelText(0), "0 CS#");
}

TEST(ZqeSPI64Host, DecodesTheSimulatorsSingleAndQuadTrafficAsItsGroundTruth) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  ASSERT_GT(capture.truth.espi.size(), 20u);
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.Decode());
  int mismatches = 0;
  const std::vector<Phases> decoded = Transactions(decoder.handler, &mismatches);
  ASSERT_EQ(decoded.size(), capture.truth.espi.size());
  int quad = 0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    EXPECT_EQ(decoded[i].command, capture.truth.espi[i].command) << "transaction " << i;
    EXPECT_EQ(decoded[i].response, capture.truth.espi[i].response) << "transaction " << i;
    quad += capture.truth.espi[i].lines == 4;
  }
  EXPECT_GT(quad, 10);
  EXPECT_EQ(mismatches, int(capture.truth.espi.size() / 10)) << "one spoilt response CRC per round";

  // Labels as the waveform shows them: the first row after the IDLE one.
  int32_t row[3] = {2, decoder.handler.ResultValues()[2], decoder.handler.ResultValues()[3]};
  _PLUGINCFG copy = decoder.handler.config();
  copy.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
  char text[128] = {};
  ASSERT_TRUE(decoder.handler.library().DataConv(&copy, uint64_t(reinterpret_cast<uintptr_t>(row)), text,
                                                 sizeof text));
  EXPECT_STREQ(text, "GET_STATUS(25)");
  const QByteArray report = decoder.handler.ReportText();
  EXPECT_TRUE(report.contains("\"WAIT_STATE(0F)\""));
  EXPECT_TRUE(report.contains("\"Repeat 1 time(s)\""));
  EXPECT_TRUE(report.contains("\"SET_CONFIGURATION(22)\""));
}

TEST(ZqeSPI64Host, SettingsChosenInThePluginsDialogReachTheDecode) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  BoundDecoder decoder(capture);
  QString title;
  WhenModalShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    // Hide every GET_STATUS transaction.
    auto* filter = dialog->findChild<QComboBox*>("cbFilterType");
    filter->setCurrentIndex(2);
    emit filter->activated(2);
    dialog->findChild<QComboBox*>("cbCmdSel1")->setCurrentIndex(14);
    dialog->findChild<QCheckBox*>("ckShowErrMsg")->setChecked(false);
    QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(decoder.handler.OpenConfigDialog()) << "accepted, and the decode starts";
  EXPECT_EQ(title, "Enhanced SPI (eSPI) Parameter Settings");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !decoder.handler.IsBusy(); }, 60000));
  ASSERT_TRUE(decoder.handler.ResultsReady());
  const QByteArray report = decoder.handler.ReportText();
  EXPECT_FALSE(report.contains("GET_STATUS(25)"));
  EXPECT_TRUE(report.contains("PUT_IORD_SHORT(40)"));
}

}  // namespace
