// The EEPROM plug-in as the program uses it: found in the plug-in folder,
// bound by the decoder host and run by the host's decode thread over a
// capture of the simulated analyzer (a writer to the EEPROM address 0x50,
// control code 1010 and chip select 0), checked against the simulator's own
// copy of the traffic.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <vector>

#include "CaptureEngine.h"
#include "ModalDriver.h"
#include "TempDir.h"
#include "core/cEnvFile.h"
#include "decode/DecoderRegistry.h"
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
    settings.sampleCount = 1u << 20;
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

QString PluginFolder() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/"; }

struct BoundDecoder {
  LaDecodeHandler handler;
  explicit BoundDecoder(SimCapture& capture) {
    QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler,
                     &LaDecodeHandler::onThreadFinished, Qt::QueuedConnection);
    handler.SetWaveData(capture.source.get(), nullptr, false, qint64(capture.truth.settings.sampleRateHz), 0,
                        0);
    handler.SetDeviceChannelCount(8);
    handler.LoadPlugin(PluginFolder() + "ZqI2CEEPROM64.so");
    handler.ApplyDefaultSettings();
  }
  bool Decode() {
    return handler.StartDecode() && QTest::qWaitFor([&] { return !handler.IsBusy(); }, 60000) &&
           handler.ResultsReady();
  }
  QList<QByteArray> ReportLines() const {
    QList<QByteArray> lines = handler.ReportText().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
  }
};

TEST(ZqI2CEEPROM64Host, BothPluginsAreFoundInThePluginFolderAndBound) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  TempDir dir;
  cEnvFile cache;
  ScanDecoderPluginsIn(cache, dir.file("DecodeEnv.zqr"), PluginFolder());
  struct Case {
    const char* name;
    const char* file;
    uint32_t flags;
    int channels;
  };
  const Case cases[] = {{"I2C(EEPROM)", "ZqI2CEEPROM64.so", 0x4000009Cu, 2},
                        {"3-Wire", "Zq3Wire64.so", 0x400000DCu, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(DecoderDisplayNames().contains(c.name));
    const QString path = FindDecoderPath(c.name);
    ASSERT_TRUE(path.endsWith(c.file)) << path.toStdString();
    LaDecodeHandler handler;
    handler.LoadPlugin(path);
    ASSERT_TRUE(handler.isBound()) << handler.library().errorString().toStdString();
    PluginInfoRecord info = {};
    ASSERT_EQ(handler.library().GetPluginInfo(&info), 1);
    EXPECT_STREQ(info.name, c.name);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.channelCount, c.channels);
    EXPECT_EQ(info.decoderId, 64);
    EXPECT_EQ(PluginChannelCount(path), c.channels);
  }
}

TEST(ZqI2CEEPROM64Host, DecodesTheSimulatorsWritesAsEepromWrites) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  ASSERT_EQ(capture.truth.i2cAddress, 0x50);
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.handler.isBound());
  EXPECT_EQ(decoder.handler.ChannelText(0), "0 SCL");
  ASSERT_TRUE(decoder.Decode());
  LaDecodeHandler& h = decoder.handler;

  // Every frame: START, control code 1010, chip select 0, write, ACK, the
  // first byte as word address, the others as data; the bytes are the
  // simulator's.
  std::vector<uint8_t> bytes;
  int frames = 0, stops = 0;
  for (qint64 i = 0; i < h.ResultCount(); ++i) {
    const uint32_t word = uint32_t(h.ResultValues()[i]);
    switch (word & 0xFFFFFF00u) {
      case 0x40000000u:
        ++frames;
        break;
      case 0x80000000u:
        EXPECT_EQ(word, 0x8000000Au);
        break;
      case 0x00200000u:
        EXPECT_EQ(word, 0x00200000u);
        break;
      case 0x00001000u:
      case 0x00020000u:
        bytes.push_back(uint8_t(word));
        break;
      case 0x00000000u:
        ++stops;
        break;
      case 0x04000000u:
      case 0x08000000u:
      case 0x20000000u:
        break;
      default:
        ADD_FAILURE() << std::hex << word;
    }
  }
  EXPECT_EQ(bytes, capture.truth.i2cBytes);
  EXPECT_EQ(stops, frames);
  char text[128];
  ASSERT_TRUE(h.library().DataConv(&h.config(), 0x8000000Au, text, sizeof text));
  EXPECT_STREQ(text, "Control Code: A");

  const QList<QByteArray> lines = decoder.ReportLines();
  ASSERT_EQ(lines.size(), frames + 1);
  EXPECT_TRUE(lines[0].contains("||Clock,Control Code,Chip Select,Read/Write,Word Address,D0,"));
  EXPECT_TRUE(lines[1].contains(",\"A\",\"0\",\"Write\","));
}

TEST(ZqI2CEEPROM64Host, SettingsChosenInThePluginsDialogReachTheDecode) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  BoundDecoder decoder(capture);
  QString title;
  WhenModalShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    dialog->findChild<QRadioButton*>("m_rb7Bit")->setChecked(true);
    QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(decoder.handler.OpenConfigDialog()) << "accepted, and the decode starts";
  EXPECT_EQ(title, "I2C(EEPROM 24 Series) Settings");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !decoder.handler.IsBusy(); }, 60000));
  LaDecodeHandler& h = decoder.handler;
  ASSERT_TRUE(h.ResultsReady());
  EXPECT_EQ(uint32_t(h.ResultValues()[1]), 0x00000250u) << "7-bit address 0x50";
  const QList<QByteArray> lines = decoder.ReportLines();
  ASSERT_GT(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("||Clock,Slave Address(7b),Read/Write,Word Address,D0,"));
}

}  // namespace
