// The SPI plug-in as the program uses it: found in the plug-in folder,
// bound by the decoder host, run by the host's decode thread over a capture
// of the simulated analyzer kept in the page's waveform store, and checked
// against the simulator's own copy of the traffic in every wiring the
// capture carries: 4-wire with CS, 3-wire with CS (MOSI as SDA), and the
// two types without CS framed by a guard time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <vector>

#include "CaptureEngine.h"
#include "ModalDriver.h"
#include "SpiSettings.h"
#include "decode/LaDecodeHandler.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/WfmCaptureSource.h"

namespace {

using simanalyzer::kSpiClock;
using simanalyzer::kSpiMiso;
using simanalyzer::kSpiMosi;
using simanalyzer::kSpiSelect;

// A capture of the simulator stored as runs: a record where a channel
// changes, and a closing record.
struct SimCapture {
  simanalyzer::SampleTruth truth;
  WfmDataStore store;
  std::unique_ptr<WfmCaptureSource> source;

  SimCapture() {
    simanalyzer::CaptureSettings settings;
    settings.channelMask = 0xFF;
    settings.channelWidth = 8;
    settings.sampleCount = 1u << 20;
    truth = simanalyzer::CaptureEngine::capture(settings, 11);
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

QString PluginPath() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqSPI64.so"; }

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
  // The complete words (kind 1) of the result lists, value A and B; the
  // number of Idle markers.
  int Words(std::vector<uint8_t>* a, std::vector<uint8_t>* b) {
    LaDecodeHandler& h = handler;
    int idles = 0;
    for (qint64 i = 0; i < h.ResultCount();) {
      const uint32_t kind = uint32_t(h.ResultValues()[i]);
      if (kind >= 1 && kind <= 4 && i + 2 < h.ResultCount()) {
        a->push_back(uint8_t(h.ResultValues()[i + 1]));
        b->push_back(uint8_t(h.ResultValues()[i + 2]));
        i += 3;
      } else {
        if (kind == 0) ++idles;
        ++i;
      }
    }
    return idles;
  }
};

// The quoted cells of a report row after its time, unescaped.
QList<QByteArray> Cells(const QByteArray& line) {
  QList<QByteArray> cells;
  int i = line.indexOf(',') + 1;
  while (i > 0 && i < line.size() && line[i] == '"') {
    QByteArray cell;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      cell += line[i];
    }
    cells << cell.trimmed();
    i += 2;  // the closing quote and the comma
  }
  return cells;
}

void Configure(_PLUGINCFG& cfg, int type, std::vector<int> channels, uint32_t guardNs) {
  spi::SetOptions(&cfg, uint16_t((spi::Options(&cfg) & ~(0x0030 | spi::kOptCsPresent)) | (type << 4) |
                                 (type < 2 ? spi::kOptCsPresent : 0)));
  for (size_t i = 0; i < channels.size(); ++i) spi::SetChannel(&cfg, int(i), channels[i]);
  cfg.channelsInUse = int(channels.size());
  spi::SetRangeWord(&cfg, (spi::RangeWord(&cfg) & 0xFFFF) | (guardNs << 16));
}

TEST(ZqSPI64Host, FoundInThePluginFolderAndBound) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  ASSERT_TRUE(QFileInfo::exists(PluginPath()));
  SimCapture capture;
  BoundDecoder decoder(capture);
  ASSERT_TRUE(decoder.handler.isBound()) << decoder.handler.library().errorString().toStdString();
  EXPECT_EQ(decoder.handler.ReportColumns(&decoder.handler.config()),
            "Clock,Status(8 bits data),D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII(D0-D15),"
            "Information");
  EXPECT_EQ(decoder.handler.ChannelText(1), "2 SDA");
}

TEST(ZqSPI64Host, DecodesTheSimulatorsTrafficInEveryWiring) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  ASSERT_GT(capture.truth.spiMosi.size(), 20u);
  struct Case {
    int type;
    std::vector<int> channels;
    uint32_t guardNs;
    bool both;
    const char* what;
  };
  const Case cases[] = {
      {0, {kSpiSelect, kSpiMosi, kSpiMiso, kSpiClock}, 0, true, "4 Wire-SPI"},
      {1, {kSpiSelect, kSpiMosi, kSpiClock}, 0, false, "3 Wire-SPI, MOSI as SDA"},
      {2, {kSpiMosi, kSpiMiso, kSpiClock}, 2000, true, "3 Wire-SPI(Unused Chip Select), 2 us guard"},
      {3, {kSpiMosi, kSpiClock}, 2000, false, "2 Wire-SPI(Unused Chip Select), 2 us guard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoundDecoder decoder(capture);
    Configure(decoder.handler.config(), c.type, c.channels, c.guardNs);
    ASSERT_TRUE(decoder.Decode());
    std::vector<uint8_t> a, b;
    const int idles = decoder.Words(&a, &b);
    EXPECT_EQ(a, capture.truth.spiMosi);
    if (c.both) {
      EXPECT_EQ(b, capture.truth.spiMiso);
    }
    // Every frame of two bytes ends in an Idle marker.
    EXPECT_EQ(idles, int(capture.truth.spiMosi.size() / 2));
  }
}

TEST(ZqSPI64Host, SettingsChosenInThePluginsDialogReachLabelsAndReport) {
  if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  SimCapture capture;
  BoundDecoder decoder(capture);
  QString title;
  WhenModalShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    dialog->findChild<QComboBox*>("m_CB_SPITYPE")->setCurrentIndex(0);
    dialog->findChild<QSpinBox*>("m_SP_SCK")->setValue(kSpiClock);
    QWidget* page = nullptr;
    for (QWidget* w : dialog->findChildren<QWidget*>())
      if (w->windowTitle() == "IDD_SPIDLG_4WIRE") page = w;
    page->findChild<QSpinBox*>("m_SP_SS")->setValue(kSpiSelect);
    page->findChild<QSpinBox*>("m_SP_MOSI")->setValue(kSpiMosi);
    page->findChild<QSpinBox*>("m_SP_MISO")->setValue(kSpiMiso);
    page->findChild<QComboBox*>("m_CB_SSEDGE")->setCurrentIndex(1);
    page->findChild<QComboBox*>("m_CB_MISO")->setCurrentIndex(0);
    dialog->findChild<QComboBox*>("m_CB_SHOW_COLUMN")->setCurrentIndex(1);
    QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(decoder.handler.OpenConfigDialog()) << "accepted, and the decode starts";
  EXPECT_EQ(title, "SPI Settings");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !decoder.handler.IsBusy(); }, 60000));
  LaDecodeHandler& h = decoder.handler;
  ASSERT_TRUE(h.ResultsReady());
  std::vector<uint8_t> a, b;
  decoder.Words(&a, &b);
  EXPECT_EQ(a, capture.truth.spiMosi);
  EXPECT_EQ(b, capture.truth.spiMiso);

  // Labels as the waveform shows them: "MOSI/MISO" in hexadecimal.
  int32_t group[4] = {3, h.ResultValues()[0], h.ResultValues()[1], h.ResultValues()[2]};
  _PLUGINCFG copy = h.config();
  copy.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
  char text[128];
  ASSERT_EQ(h.library().DataConv(&copy, uint64_t(reinterpret_cast<uintptr_t>(group)), text, sizeof text), 1);
  EXPECT_EQ(QString(text),
            QString::asprintf("%02X/%02X", capture.truth.spiMosi[0], capture.truth.spiMiso[0]));

  // Report: rows of two words, SDI and SDO in turn, the bytes in order.
  const QList<QByteArray> lines = decoder.ReportLines();
  ASSERT_GT(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith("||Clock,Status(8 bits data),D0,D1,ASCII(D0-D1),Information\r"));
  std::vector<uint8_t> sdi, sdo;
  for (int row = 1; row < lines.size(); ++row) {
    const QList<QByteArray> cells = Cells(lines[row]);
    if (cells[0] == "Idle") continue;
    ASSERT_EQ(cells.size(), 5) << lines[row].toStdString();
    std::vector<uint8_t>& into = cells[0] == "SDI" ? sdi : sdo;
    for (int k = 1; k < 3; ++k) into.push_back(uint8_t(cells[k].toUInt(nullptr, 16)));
  }
  EXPECT_EQ(sdi, capture.truth.spiMosi);
  EXPECT_EQ(sdo, capture.truth.spiMiso);
}

}  // namespace
