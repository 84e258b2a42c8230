// The waveform area with the real I2C decoder plug-in: found by the host's
// plug-in discovery, bound to a protocol row through the catalogue, run over
// a capture of the simulated analyzer, and its labels drawn where the
// geometry puts them, equal to what the wires carried.
#include "la/decoding/LaWaveformDecoder.h"
#include "ModalDriver.h"
#include "la/decoding/tests/SimI2cArea.h"
#include "la/decoding/WfmCaptureSource.h"

#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <cstring>

#include <gtest/gtest.h>

namespace {

QColor Packed(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Accepts the plug-in's settings dialog (the first decode of a new row asks
// for settings, as it does for a user).
void AcceptSettingsDialog() {
  WhenModalShown([](QWidget* dialog) {
    if (QAbstractButton* ok = FindButton(dialog, "m_bnOK")) ok->click();
  });
}

class LaWaveformDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QRX_BIN_DIR")) GTEST_SKIP() << "QRX_BIN_DIR is not set";
    ASSERT_TRUE(QFileInfo::exists(SimI2cArea::PluginFolder() + "/ZqI2C64.so"))
        << "the build makes ZqI2C64.so with the tests";
    sim = std::make_unique<SimI2cArea>(1400, 500);
  }

  // Adds the channel rows and an I2C row, decodes, and answers the row.
  int AddI2cRowAndDecode() {
    WaveformArea* area = sim->area.get();
    area->AddChannelLabel("SCL", 0);
    area->AddChannelLabel("SDA", 1);
    const int row = area->AddProtocolLabel("I2C1", "I2C");
    area->Label(row)->height = 45;
    area->Label(row)->flags &= ~CHINFO::kFlagExpanded;
    AcceptSettingsDialog();
    area->StartDecode(-1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000));
    return row;
  }

  QImage Grab() { return sim->area->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // The left pixel of a time as the decode row computes it.
  int Pixel(quint64 t) const {
    const WaveformArea* a = sim->area.get();
    const QRect& wf = a->Layout().waveform;
    return wf.left() + int(double(qint64(t) - a->DisplayStart()) * wf.width() / double(a->DisplayWidth()));
  }

  std::unique_ptr<SimI2cArea> sim;
};

TEST_F(LaWaveformDecoderTest, TheCatalogueOffersTheInstalledI2cDecoder) {
  const DecoderCatalogue& c = sim->catalogue;
  const int i = c.FindDecoderIndex("I2C");
  ASSERT_GE(i, 0) << c.displayNames.join(",").toStdString();
  EXPECT_TRUE(c.libraryPaths[i].endsWith("/ZqI2C64.so")) << c.libraryPaths[i].toStdString();
  EXPECT_EQ(c.FindDecoderIndex("NoSuchDecoder"), -1);
  std::unique_ptr<WaveformDecoder> made(c.createHandler());
  ASSERT_NE(qobject_cast<LaWaveformDecoder*>(made.get()), nullptr);
  EXPECT_FALSE(made->StartAnalysis()) << "nothing is bound yet";
  EXPECT_FALSE(made->HasResults());
}

TEST_F(LaWaveformDecoderTest, DecodeRowLabelsSitWhereTheWiresCarriedThem) {
  // The rows the page finds in the report it is handed.
  std::vector<int> reportedRows;
  QObject::connect(sim->area.get(), &WaveformArea::sig_UpdateDecodeReport,
                   [&](QString, QAbstractTableModel* model, int*) {
                     reportedRows.push_back(model ? model->rowCount() : -1);
                   });
  const int row = AddI2cRowAndDecode();
  auto* decoder = qobject_cast<LaWaveformDecoder*>(sim->area->DecoderAt(row));
  ASSERT_NE(decoder, nullptr);
  ASSERT_TRUE(decoder->HasResults());
  EXPECT_EQ(sim->area->GetDecodeDisplayNames(), QStringList{"I2C1(I2C)"});
  EXPECT_EQ(sim->area->GetDecodeChannelNames(row), (QStringList{"CLK", "DATA"}));

  // Every label of the decode, group by group, against the wires.
  const std::vector<I2cTruthItem> truth = sim->Items();
  ASSERT_GT(truth.size(), 20u);
  uint count = 0;
  const uchar* format = decoder->ResultFormatBytes(&count);
  ASSERT_NE(format, nullptr);
  std::vector<I2cTruthItem> decoded;
  for (uint pos = 0; pos < count && (format[pos] & 0x1F); pos += format[pos] & 0x1F) {
    if (format[pos] & 0x20) continue;  // idle
    const WaveformDecoder::Display d = decoder->ResultDisplay(pos);
    EXPECT_FALSE(d.invalid);
    decoded.push_back({decoder->ResultTime(pos) / sim->psPerSample, d.text});
  }
  ASSERT_EQ(decoded.size(), truth.size());
  for (size_t i = 0; i < truth.size(); ++i) {
    EXPECT_EQ(decoded[i].text, truth[i].text) << i;
    EXPECT_EQ(decoded[i].sample, truth[i].sample) << i << " " << truth[i].text.toStdString();
  }

  // Zoomed onto the first frame: each label is a hexagon in the decoder's
  // colour from its own sample to the next label's, with its text inside.
  const quint64 ps = sim->psPerSample;
  size_t frameEnd = 0;
  while (truth[frameEnd].text != "P") ++frameEnd;
  const quint64 from = truth[0].sample * ps - 20 * ps, to = (truth[frameEnd].sample + 300) * ps;
  sim->area->SetDisplayRange(qint64(from), qint64(to - from));
  const QImage image = Grab();
  const int top = sim->area->RowTop(row), bottom = top + 43, middle = top + 43 / 2;
  for (size_t i = 0; i < frameEnd; ++i) {
    uint first = 0, last = 0;
    ASSERT_TRUE(decoder->VisibleRange(from, to, &first, &last));
    const int S = Pixel(truth[i].sample * ps), R = Pixel(truth[i + 1].sample * ps);
    ASSERT_GT(R - S, 20) << "zoomed in far enough for text";
    // The result at that time, with the colours the plug-in chose.
    uint pos = first;
    while (decoder->ResultTime(pos) < truth[i].sample * ps) pos += format[pos] & 0x1F;
    const WaveformDecoder::Display d = decoder->ResultDisplay(pos);
    const QColor fill = Packed(d.fill), ink = Packed(d.textColour);
    EXPECT_EQ(QColor(image.pixel((S + R) / 2, top + 3)), fill) << truth[i].text.toStdString();
    EXPECT_EQ(QColor(image.pixel(S + 4, bottom - 4)), fill) << truth[i].text.toStdString();
    // Text pixels are nearer the text colour than the fill (smoothed edges
    // included).
    auto distance = [](const QColor& a, const QColor& b) {
      return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    int inked = 0;
    for (int x = S + 3; x < R - 3; ++x)
      for (int y = top + 4; y < bottom - 3; ++y) {
        const QColor c(image.pixel(x, y));
        inked += distance(c, ink) < distance(c, fill);
      }
    EXPECT_GT(inked, 5) << "text of " << truth[i].text.toStdString();
    // The pointer readout names the label under the time.
    EXPECT_EQ(decoder->ResultTextAt(truth[i].sample * ps + ps / 2), truth[i].text);
  }
  // Before the START the bus idles at mid height in the row's colour.
  const QColor rowColour = QColor(image.pixel(Pixel(from) + 2, middle));
  EXPECT_NE(rowColour, QColor(image.pixel(Pixel(from) + 2, top + 3)));

  // The report the page shows: one row per frame at its START, "Wr 50"
  // and the frame's bytes in the data columns.
  QAbstractTableModel* report = decoder->ReportModel();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report, sim->area->DecodeReportAt(row));
  std::vector<size_t> starts;
  for (size_t i = 0; i < truth.size(); ++i)
    if (truth[i].text == "S") starts.push_back(i);
  ASSERT_EQ(report->rowCount(), int(starts.size()));
  EXPECT_EQ(reportedRows, std::vector<int>{report->rowCount()}) << "handed over once, filled";
  EXPECT_EQ(report->headerData(0, Qt::Horizontal).toString(), "Timestamp");
  EXPECT_EQ(report->headerData(2, Qt::Horizontal).toString(), "Address");
  for (int r = 0; r < report->rowCount(); ++r) {
    const size_t s = starts[size_t(r)];
    EXPECT_EQ(report->data(report->index(r, 0), Qt::UserRole + 2).toULongLong(), truth[s].sample * ps) << r;
    EXPECT_EQ(report->data(report->index(r, 1)).toString(), "Start");
    EXPECT_EQ(report->data(report->index(r, 2)).toString(), "Wr 50");
    // Data columns D0.. hold the bytes after the address ("A" after each).
    int column = 3;
    for (size_t i = s + 4; i < truth.size() && truth[i].text != "P"; i += 2)
      EXPECT_EQ(report->data(report->index(r, column++)).toString().trimmed(), truth[i].text) << r;
  }
  EXPECT_FALSE(decoder->Handler().ReportText().isEmpty());
}

// The labels of a decoded row, sample and text, idle items left out.
std::vector<I2cTruthItem> DecodedItems(WaveformDecoder* decoder, quint64 psPerSample) {
  std::vector<I2cTruthItem> decoded;
  uint count = 0;
  const uchar* format = decoder ? decoder->ResultFormatBytes(&count) : nullptr;
  for (uint pos = 0; format && pos < count && (format[pos] & 0x1F); pos += format[pos] & 0x1F)
    if (!(format[pos] & 0x20))
      decoded.push_back({decoder->ResultTime(pos) / psPerSample, decoder->ResultDisplay(pos).text});
  return decoded;
}

// Two I2C rows of one area decode together: the second row's decoder runs
// on its own copy of the plug-in, and each row labels the wires as it does
// alone.
TEST_F(LaWaveformDecoderTest, TwoRowsOfOneDecoderDecodeTogetherEachAsAlone) {
  WaveformArea* area = sim->area.get();
  WaveformDecoder* first = area->DecoderAt(AddI2cRowAndDecode());
  const int secondRow = area->AddProtocolLabel("I2C2", "I2C");
  area->Label(secondRow)->flags &= ~CHINFO::kFlagExpanded;
  AcceptSettingsDialog();
  area->StartDecode(secondRow);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000));
  WaveformDecoder* second = area->DecoderAt(secondRow);
  ASSERT_NE(second, first);
  const std::vector<I2cTruthItem> alone[2] = {DecodedItems(first, sim->psPerSample),
                                              DecodedItems(second, sim->psPerSample)};
  const std::vector<I2cTruthItem> truth = sim->Items();
  ASSERT_GT(truth.size(), 20u);

  NoModalExpected noDialog;
  area->StartDecode(-1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000));
  EXPECT_FALSE(noDialog.Shown());
  int i = 0;
  for (WaveformDecoder* decoder : {first, second}) {
    SCOPED_TRACE(i);
    const std::vector<I2cTruthItem> together = DecodedItems(decoder, sim->psPerSample);
    ASSERT_EQ(together.size(), truth.size());
    ASSERT_EQ(alone[i].size(), truth.size());
    for (size_t k = 0; k < truth.size(); ++k) {
      EXPECT_EQ(together[k].text, truth[k].text) << k;
      EXPECT_EQ(together[k].sample, truth[k].sample) << k;
      EXPECT_EQ(together[k].text, alone[i][k].text) << k;
    }
    ++i;
  }
}

TEST_F(LaWaveformDecoderTest, ARunningDecodeShowsAnalyzingAndASecondStartFinishesOnce) {
  const int row = AddI2cRowAndDecode();
  WaveformDecoder* decoder = sim->area->DecoderAt(row);
  ASSERT_TRUE(decoder->HasResults());
  // Configured now: further starts decode without a dialog.
  NoModalExpected noDialog;
  QSignalSpy progress(sim->area.get(), &WaveformArea::sig_UpdateDecodeProgress);
  sim->area->StartDecode(row);
  // A second request while the first runs is run after it; one finish.
  sim->area->StartDecode(row);
  EXPECT_TRUE(decoder->IsBusy() || decoder->HasResults());
  if (decoder->IsBusy()) {
    EXPECT_FALSE(decoder->HasResults()) << "old results are not drawn under a running decode";
    uint count = 7;
    EXPECT_EQ(decoder->ResultFormatBytes(&count), nullptr);
    EXPECT_EQ(count, 0u);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sim->area->IsDecodeRunning(); }, 60000));
  EXPECT_TRUE(decoder->HasResults());
  EXPECT_FALSE(noDialog.Shown());
  int finished = 0;
  for (const QList<QVariant>& args : progress) finished += args[1].toInt() == 6;
  EXPECT_EQ(finished, 1);

  // Stopping every decoder leaves the row without results and the area idle.
  sim->area->StartDecode(row);
  sim->area->onForceStopDecode();
  EXPECT_FALSE(sim->area->IsDecodeRunning());
  EXPECT_FALSE(decoder->IsBusy());
  EXPECT_FALSE(decoder->HasResults());
}

TEST_F(LaWaveformDecoderTest, PresetsChannelListsCursorsAndCopiesReachThePlugin) {
  const QString path = SimI2cArea::PluginFolder() + "/ZqI2C64.so";
  LaWaveformDecoder a, b;
  ASSERT_TRUE(a.LoadPlugin(path));
  ASSERT_TRUE(b.LoadPlugin(path));
  EXPECT_FALSE(a.LoadPlugin(SimI2cArea::PluginFolder() + "/NoSuchDecoder.so"))
      << "a missing library binds nothing";
  ASSERT_TRUE(a.LoadPlugin(path));

  // A page's preset: SCL on channel 5, SDA on channel 3.
  DecodeDataSetting preset;
  std::memset(&preset, 0, sizeof preset);
  preset.channelEntries[0] = 5;
  preset.channelEntries[1] = 3;
  preset.channelCount = 2;
  a.ApplyPreset(&preset, true);
  int n = 0;
  const int* map = a.GetChannelMap(&n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(map[0], 5);
  EXPECT_EQ(map[1], 3);
  EXPECT_EQ(a.GetChannelName(0), "CLK");
  EXPECT_EQ(a.Handler().ChannelText(1), "3 DATA");

  // Another row's decoder takes only the channel assignment.
  b.CopyChannelSettings(&a);
  map = b.GetChannelMap(&n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(map[0], 5);
  EXPECT_EQ(map[1], 3);

  // A label's channel list, then the cursors as sample positions.
  const int channels[2] = {6, 7};
  b.SetChannelList(channels, 2);
  b.Handler().ApplyDefaultSettings();
  map = b.GetChannelMap(&n);
  EXPECT_EQ(map[0], 6) << "the list survives the plug-in's defaults";
  EXPECT_EQ(map[1], 7);
  WfmDataStore* store = sim->area->DataStore();
  b.SetWaveData(store, nullptr, false, 100000000, 0, 0);
  CURSOR_INFO cursors;
  cursors.SetDefaults();
  cursors.time[1] = 123 * 10000;
  cursors.time['T' - 'A'] = 77 * 10000;
  b.SetTimeMarks(&cursors);
  EXPECT_EQ(b.Handler().config().rangePoints[kRangeCursorA + 1], 123);
  EXPECT_EQ(b.Handler().config().rangePoints[kRangeTrigger], 77);
  EXPECT_EQ(b.Handler().config().recordCount, store->Count());
  EXPECT_EQ(b.BitTimePs(), 0.0) << "I2C has no configured bit rate";
  EXPECT_TRUE(b.IsExpandable());
}

TEST_F(LaWaveformDecoderTest, SetUpDuringADecodeWaitsForItAndReachesTheNextOne) {
  // Bound and configured as the area does it, finished as the area does.
  LaWaveformDecoder d;
  QObject::connect(&d, &WaveformDecoder::sig_resultReady, &d, &WaveformDecoder::Finish, Qt::QueuedConnection);
  d.SetWaveData(sim->area->DataStore(), nullptr, false, 100000000, 0, 0);
  ASSERT_TRUE(d.LoadPlugin(SimI2cArea::PluginFolder() + "/ZqI2C64.so"));
  d.Handler().ApplyDefaultSettings();
  ASSERT_TRUE(d.StartAnalysis());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.IsBusy(); }, 60000));
  ASSERT_TRUE(d.HasResults());
  const qint64 frames = d.Handler().ResultCount();

  // SCL and SDA swapped while a decode runs: the running decode keeps its
  // channels; the request kept for after it decodes the swapped ones.
  ASSERT_TRUE(d.StartAnalysis());
  ASSERT_TRUE(d.IsBusy());
  const int swapped[2] = {1, 0};
  d.SetChannelList(swapped, 2);
  d.SetModelCode(3);
  int n = 0;
  EXPECT_EQ(d.GetChannelMap(&n)[0], 0) << "not under the running decode";
  EXPECT_FALSE(d.StartAnalysis()) << "merged into the running decode";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.IsBusy() && d.IsDecodeFinished(); }, 60000));
  const int* map = d.GetChannelMap(&n);
  EXPECT_EQ(map[0], 1);
  EXPECT_EQ(map[1], 0);
  EXPECT_NE(d.Handler().ResultCount(), frames) << "the second decode read the swapped channels";
}

TEST(WfmCaptureSource, ReadsTheStoreAndHoldsItsReadLockAroundADecode) {
  auto store = MakeStore({100, 200, 300}, {{1}, {2}, {3}}, 8);
  WfmCaptureSource source(store.get());
  EXPECT_EQ(source.RecordCount(), 3);
  EXPECT_EQ(source.TimeStampAt(2), 300u);
  EXPECT_EQ(*source.SampleAt(1), 2);
  EXPECT_EQ(source.BytesPerSample(), 1);
  source.BeginAccess();
  EXPECT_FALSE(store->lock.tryLockForWrite()) << "a writer waits for the decoder";
  EXPECT_TRUE(store->lock.tryLockForRead()) << "painting goes on";
  store->lock.unlock();
  source.EndAccess();
  EXPECT_TRUE(store->lock.tryLockForWrite());
  store->lock.unlock();
  WfmDataStore empty;
  EXPECT_EQ(WfmCaptureSource(&empty).RecordCount(), 0) << "a store without lists";
}

}  // namespace
