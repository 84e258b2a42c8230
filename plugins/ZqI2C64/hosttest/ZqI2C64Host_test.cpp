// The I2C plug-in as the program uses it: found in the plug-in folder,
// bound by the decoder host, run by the host's decode thread over a capture
// of the simulated analyzer kept in the page's waveform store, and checked
// against the simulator's own copy of the traffic.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "CaptureEngine.h"
#include "I2cSigrokEvents.h"
#include "ModalDriver.h"
#include "TempDir.h"
#include "decode/DecoderRegistry.h"
#include "decode/LaDecodeHandler.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/WfmCaptureSource.h"

namespace {

// A capture of the simulator stored as runs: a record where a channel
// changes, and a closing record.
struct SimCapture {
  simanalyzer::SampleTruth truth;
  WfmDataStore store;
  std::unique_ptr<WfmCaptureSource> source;
  quint64 psPerSample = 0;

  SimCapture() {
    simanalyzer::CaptureSettings settings;
    settings.channelMask = 0xFF;
    settings.channelWidth = 8;
    settings.sampleCount = 1u << 20;
    truth = simanalyzer::CaptureEngine::capture(settings, 7);
    psPerSample = 1000000000000ull / settings.sampleRateHz;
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

QString PluginPath() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqI2C64.so"; }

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
  QList<QByteArray> ReportLines() const {
    QList<QByteArray> lines = handler.ReportText().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
  }
};

TEST(ZqI2C64Host, FoundInThePluginFolderAndBound) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  ASSERT_TRUE(QFileInfo::exists(PluginPath()));
  SimCapture capture;
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.handler.isBound()) << decoder.handler.library().errorString().toStdString();
  EXPECT_EQ(decoder.handler.ReportColumns(&decoder.handler.config()),
            "Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information");
  EXPECT_EQ(decoder.handler.ChannelText(1), "1 DATA");
}

TEST(ZqI2C64Host, DecodesTheSimulatorsTrafficAsItsGroundTruth) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  ASSERT_GT(capture.truth.i2cBytes.size(), 20u);
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.Decode());
  LaDecodeHandler& h = decoder.handler;

  // Items: every frame is START, address 0x50 write, ACK, data bytes each
  // ACKed, STOP, idle; the data bytes are the simulator's.
  std::vector<uint8_t> bytes;
  int frames = 0, stops = 0;
  uint64_t previous = 0;
  for (qint64 i = 0; i < h.ResultCount(); ++i) {
    const uint32_t word = uint32_t(h.ResultValues()[i]);
    ASSERT_GE(h.ResultPositions()[i], previous) << "positions ascend";
    previous = h.ResultPositions()[i];
    switch (word >> 28) {
      case 0xE:
        ++frames;
        EXPECT_EQ(word & 1, 0u);
        break;
      case 0xD:
        EXPECT_EQ(word & 0xFF, capture.truth.i2cAddress);
        break;
      case 0xC:
        EXPECT_EQ(word & 0xFF, 0u) << "writes only";
        break;
      case 0xB:
        EXPECT_EQ(word & 0xFF, 0u) << "all acknowledged";
        break;
      case 0x9:
        bytes.push_back(uint8_t(word));
        break;
      case 0x8:
        ++stops;
        break;
      case 0xF:
        break;
      default:
        ADD_FAILURE() << std::hex << word;
    }
  }
  EXPECT_EQ(bytes, capture.truth.i2cBytes);
  EXPECT_EQ(stops, frames);
  EXPECT_EQ(uint32_t(h.ResultValues()[h.ResultCount() - 1]), 0xF0000000u) << "closing idle item";

  // Labels as the waveform shows them.
  char text[128];
  ASSERT_TRUE(h.library().DataConv(&h.config(), uint64_t(uint32_t(h.ResultValues()[1])), text, sizeof text));
  EXPECT_STREQ(text, "Addr(7b):50");

  // Report: one row per frame, "Wr 50" and the bytes in the data columns.
  const QList<QByteArray> lines = decoder.ReportLines();
  ASSERT_EQ(lines.size(), frames + 1);
  EXPECT_TRUE(lines[0].startsWith("||000000FFFFFF"));
  EXPECT_TRUE(lines[0].endsWith("||Clock,Status,Address,D0,D1,D2,D3,D4,D5,D6,D7,,Information\r"))
      << "the ASCII column untitled";
  std::vector<uint8_t> reported;
  for (int row = 1; row < lines.size(); ++row) {
    const QList<QByteArray> cells = lines[row].mid(lines[row].indexOf(",") + 1).trimmed().split(',');
    ASSERT_EQ(cells.size(), 12) << lines[row].toStdString();
    EXPECT_EQ(cells[0], "\"Start\"");
    EXPECT_EQ(cells[1], "\"Wr 50\"");
    for (int k = 2; k < 10; ++k)
      if (cells[k] != "\" \"") reported.push_back(uint8_t(cells[k].mid(1, 2).toUInt(nullptr, 16)));
  }
  EXPECT_EQ(reported, capture.truth.i2cBytes);

  // Timing mode: one row per SCL low phase of at least the timeout. The
  // simulator's low phases last a quarter of its 10 us bit twice: 5 us.
  h.config().optionBits |= 1u << 3;
  h.config().settings[1].second = 4;  // 4 us
  ASSERT_TRUE(decoder.Decode());
  const QList<QByteArray> timing = decoder.ReportLines();
  const int rises = frames * 10 + 9 * int(capture.truth.i2cBytes.size());
  ASSERT_EQ(timing.size(), rises + 1);
  EXPECT_TRUE(timing[0].endsWith("||Clock,Duration\r"));
  EXPECT_TRUE(timing[1].endsWith(",\"5.00 us\"\r")) << timing[1].toStdString();
  h.config().settings[1].second = 6;
  ASSERT_TRUE(decoder.Decode());
  EXPECT_EQ(decoder.ReportLines().size(), 1) << "no low phase reaches 6 us";
}

TEST(ZqI2C64Host, SettingsChosenInThePluginsDialogReachTheDecode) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  BoundDecoder decoder(capture);
  QString title;
  WhenModalShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    dialog->findChild<QRadioButton*>("rb8Bit")->setChecked(true);
    dialog->findChild<QCheckBox*>("ckUnWrap")->setChecked(true);
    QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(decoder.handler.OpenConfigDialog()) << "accepted, and the decode starts";
  EXPECT_EQ(title, "I2C Settings");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !decoder.handler.IsBusy(); }, 60000));
  LaDecodeHandler& h = decoder.handler;
  ASSERT_TRUE(h.ResultsReady());
  EXPECT_EQ(uint32_t(h.ResultValues()[1]), 0x700000A0u) << "8-bit address with the R/W bit";
  const QList<QByteArray> lines = decoder.ReportLines();
  ASSERT_GT(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith("||Clock,Status,Address(8b),D0,D1,D2,D3,D4,D5,D6,D7,ASCII,Information\r"));
  EXPECT_TRUE(lines[1].contains(",\"Start\",\"Wr  A0 \","));
}

// The simulator's capture as a VCD file (one tick per sample), decoded by
// sigrok-cli beside the plug-in bound by the host.
TEST(ZqI2C64Host, AgreesWithSigrokOnTheSimulatorsCapture) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  TempDir dir;
  const QString path = dir.file("sim_i2c.vcd");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text =
        "$timescale 10 ns $end\n$scope module sim $end\n$var wire 1 ! scl $end\n"
        "$var wire 1 \" sda $end\n$upscope $end\n$enddefinitions $end\n";
    uint32_t last = ~0u;
    for (size_t i = 0; i < capture.truth.samples.size(); ++i) {
      const uint32_t levels = capture.truth.samples[i] & 3;
      if (levels == last) continue;
      text += "#" + QByteArray::number(qulonglong(i)) + "\n";
      if (last == ~0u || ((last ^ levels) & 1)) text += (levels & 1) ? "1!\n" : "0!\n";
      if (last == ~0u || ((last ^ levels) & 2)) text += (levels & 2) ? "1\"\n" : "0\"\n";
      last = levels;
    }
    text += "#" + QByteArray::number(qulonglong(capture.truth.samples.size())) + "\n";
    file.write(text);
  }
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.Decode());
  LaDecodeHandler& h = decoder.handler;
  std::vector<i2ccheck::Event> ours =
      i2ccheck::OurEvents(h.ResultValues(), h.ResultPositions(), h.ResultCount());
  std::vector<i2ccheck::Event> theirs;
  std::string error;
  ASSERT_TRUE(i2ccheck::RunSigrok(path, &theirs, &error)) << error;
  std::stable_sort(ours.begin(), ours.end());
  std::stable_sort(theirs.begin(), theirs.end());
  ASSERT_GT(ours.size(), 100u);
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(ours[i].what, theirs[i].what) << "event " << i << " at " << theirs[i].at;
    ASSERT_EQ(ours[i].at, theirs[i].at) << ours[i].what;
  }
}

}  // namespace
