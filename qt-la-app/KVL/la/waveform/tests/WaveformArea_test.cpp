#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"
#include "la/waveform/WaveformLiveWorker.h"
#include "la/waveform/WaveformPalette.h"
#include "la/waveform/WaveformTimeScale.h"

#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// An LA-page area of 1000 x 600 pixels in demo mode (every channel counts
// as connected) showing records of 16 channels.
class WaveformAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area = std::make_unique<WaveformArea>(1, 16, 4);
    area->SetPageLink(&link);
    area->resize(1000, 600);
    area->RecalcLayout(true);
  }

  // Record i holds values[i] from times[i] on.
  void Store(const std::vector<quint64>& times, const std::vector<quint16>& values) {
    area->ReallocateWfmList(false);
    WfmDataStore* s = area->DataStore();
    s->SetSampleBits(16);
    for (size_t i = 0; i < times.size(); ++i) {
      const uchar bytes[2] = {uchar(values[i] & 0xFF), uchar(values[i] >> 8)};
      s->AppendSample(times[i], bytes, 2);
    }
    area->OnCaptureStored();
  }

  QImage Grab() { return area->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Pixel column whose run of records holds the time t (the column drawn
  // for a change at t), from the column times of the table build.
  int ColumnOf(qint64 t) const {
    const QRect& wf = area->Layout().waveform;
    const int columns = wf.width();
    for (int i = 0; i < columns; ++i) {
      const double next = double(area->DisplayStart()) + double(i + 1) * double(area->DisplayWidth()) / columns;
      if (double(t) < next) return wf.left() + i;
    }
    return -1;
  }

  // First pixel column whose left edge is at or after t: where a value that
  // starts at t is first in force.
  int FirstColumnFrom(qint64 t) const {
    const QRect& wf = area->Layout().waveform;
    const int columns = wf.width();
    for (int i = 0; i < columns; ++i) {
      if (double(area->DisplayStart()) + double(i) * double(area->DisplayWidth()) / columns >= double(t)) return wf.left() + i;
    }
    return -1;
  }

  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
};

QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// Within the antialiasing of a glyph's ink in that colour.
bool NearColour(const QColor& pixel, const QColor& ink) {
  return std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
             std::abs(pixel.blue() - ink.blue()) <
         90;
}

TEST_F(WaveformAreaTest, OneSampleGlitchDrawsAFullHeightStroke) {
  // Channel 0 low for 1 us except one 200-ps record at 500 ns.
  Store({0, 500000, 500200, 1000000}, {0, 1, 0, 0});
  const int row = area->AddChannelLabel("A0", 0);
  area->Label(row)->height = 45;
  area->SetDisplayRange(0, 1000000);
  const QImage image = Grab();

  const QRect& wf = area->Layout().waveform;
  const QColor colour = WaveformPalette::RowColour(area->Label(row)->colour);
  const int top = wf.top() + 2;          // row 0 at the waveform top
  const int bottom = wf.top() + 43 - 2;  // height 45 draws 43 pixels
  const int x = ColumnOf(500000);
  ASSERT_GT(x, wf.left());
  for (int y = top; y <= bottom; ++y) EXPECT_EQ(At(image, x, y), colour) << "y " << y;
  // Away from the glitch only the low level is drawn.
  EXPECT_EQ(At(image, x - 20, bottom), colour);
  EXPECT_NE(At(image, x - 20, (top + bottom) / 2), colour);
  EXPECT_NE(At(image, x - 20, top), colour);
}

TEST_F(WaveformAreaTest, BusRowDrawsValueBoxesWithTheirTexts) {
  // Channels 4..7 carry 3, then A from 300 ns, then 5 from 700 ns.
  Store({0, 300000, 700000, 1000000}, {0x30, 0xA0, 0x50, 0x50});
  const int row = area->AddBusLabel("DATA", {4, 5, 6, 7}, 0);
  area->Label(row)->height = 45;
  area->SetDisplayRange(0, 1000000);
  const QImage image = Grab();

  const QRect& wf = area->Layout().waveform;
  const QColor colour = WaveformPalette::RowColour(area->Label(row)->colour);
  const int top = wf.top() + 2, middle = wf.top() + 43 / 2, bottom = wf.top() + 43 - 2;
  const int e1 = FirstColumnFrom(300000), e2 = FirstColumnFrom(700000);
  // Each box end is the hexagon's point at the middle; its bevel leaves the
  // top and bottom lines two pixels short of it.
  for (int e : {e1, e2}) {
    EXPECT_EQ(At(image, e, middle), colour) << e;
    EXPECT_NE(At(image, e, top), colour) << e;
    EXPECT_EQ(At(image, e - 2, top), colour) << e;
    EXPECT_EQ(At(image, e + 2, bottom), colour) << e;
  }
  // The value texts sit inside their boxes, in the row colour (the ink of
  // the small display font is mostly antialiased, so near that colour).
  auto textPixels = [&](int from, int to) {
    int n = 0;
    for (int x = from + 4; x < to - 4; ++x) {
      for (int y = top + 3; y < bottom - 2; ++y) n += NearColour(At(image, x, y), colour);
    }
    return n;
  };
  EXPECT_GT(textPixels(wf.left(), e1), 5);
  EXPECT_GT(textPixels(e1, e2), 5);
  EXPECT_GT(textPixels(e2, ColumnOf(999999)), 5);
  // Between the box ends the inside is empty apart from the text.
  EXPECT_NE(At(image, (e1 + e2) / 2 - 30, middle + 8), colour);
}

TEST_F(WaveformAreaTest, DecodeRowShowsTheDecoderPacketsAndTexts) {
  auto* decoder = new FakeWaveformDecoder;
  decoder->SetResults({100000, 400000, 800000}, {"0x55", "ACK", ""});
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "I2C";
  catalogue.displayNames << "I2C";
  catalogue.libraryPaths << "/nonexistent/I2C.so";
  catalogue.createHandler = [decoder]() { return decoder; };
  area->SetDecoderCatalogue(catalogue);
  Store({0, 1000000}, {0, 0});
  const int row = area->AddProtocolLabel("I2C1", "I2C");
  area->Label(row)->height = 45;
  area->Label(row)->flags &= ~CHINFO::kFlagExpanded;
  QSignalSpy progress(area.get(), &WaveformArea::sig_UpdateDecodeProgress);
  area->StartDecode(-1);
  ASSERT_EQ(decoder->starts, 1);
  EXPECT_TRUE(area->IsDecodeRunning());
  area->onDecodeProgressUpdate(1000, 6);
  EXPECT_FALSE(area->IsDecodeRunning());
  EXPECT_EQ(area->GetDecodeDisplayNames(), QStringList{"I2C1(I2C)"});

  area->SetDisplayRange(0, 1000000);
  const QImage image = Grab();
  const QRect& wf = area->Layout().waveform;
  const QColor fill(0x00, 0x40, 0x80);
  const int top = wf.top(), bottom = wf.top() + 43;
  const int s = ColumnOf(100000) + 1, r = ColumnOf(400000);
  // Packet 0x55 is a filled hexagon from 100 to 400 ns with white text.
  EXPECT_EQ(At(image, (s + r) / 2, top + 3), fill);
  EXPECT_EQ(At(image, s + 4, (top + bottom) / 2), fill);
  int white = 0;
  for (int x = s; x < r; ++x) {
    for (int y = top; y < bottom; ++y) white += NearColour(At(image, x, y), Qt::white);
  }
  EXPECT_GT(white, 10);
  // Before the first result the idle line runs at mid height.
  const QColor colour = WaveformPalette::RowColour(area->Label(row)->colour);
  EXPECT_EQ(At(image, wf.left() + 10, top + 43 / 2), colour);
  EXPECT_NE(At(image, wf.left() + 10, top + 5), fill);

  // While a decode runs the row only says so.
  decoder->busy = true;
  area->SetDisplayRange(0, 1000000);
  const QImage busy = Grab();
  EXPECT_EQ(At(busy, (s + r) / 2, top + 3), QColor(0, 138, 198));
}

TEST_F(WaveformAreaTest, CursorLinesAndRulerLabelsSitWhereTheGeometrySays) {
  Store({0, 2000000000}, {0, 0});
  area->SetDisplayRange(0, 2000000000);
  const QImage image = Grab();
  const QRect& wf = area->Layout().waveform;
  const QRect& ruler = area->Layout().ruler;
  // Cursors A to E sit at 0, 0.5, 1, 1.5 and 2 ms (the default table);
  // below the rows the only colour on the stripes is the cursor line.
  const int y = wf.bottom() - 5;
  for (int c = 1; c <= 3; ++c) {
    const int x = int(wf.left() + double(c) * 500000000 * wf.width() / 2000000000 + 0.99);
    EXPECT_EQ(At(image, x, y), WaveformPalette::RowColour(WaveformPalette::CursorColourIndex(c))) << c;
    EXPECT_NE(At(image, x + 3, y), WaveformPalette::RowColour(WaveformPalette::CursorColourIndex(c))) << c;
  }
  // A label centred over every major tick (100 px apart) in the top half of
  // the ruler, on its grey band.
  for (int X = wf.left() + 100; X + 50 < wf.right(); X += 100) {
    int dark = 0;
    for (int x = X - 50; x < X + 50; ++x) {
      for (int yy = ruler.top() + 1; yy < ruler.top() + ruler.height() / 2; ++yy) dark += qGray(image.pixel(x, yy)) < 100;
    }
    EXPECT_GT(dark, 5) << X;
  }
  EXPECT_EQ(At(image, wf.left() + 50, ruler.top() + 2), QColor(192, 192, 192));
}

TEST_F(WaveformAreaTest, OneRecordCaptureDrawsAndScrollsWithoutDividingByZero) {
  Store({123456}, {1});
  area->AddChannelLabel("A0", 0);
  const QImage image = Grab();
  EXPECT_FALSE(image.isNull());
  area->UpdateScrollBars(false);
  EXPECT_EQ(area->findChild<QScrollBar*>()->maximum(), 0);
  EXPECT_GE(area->UpdateMaxTimeDivIdx(), 0);
  area->GotoTimestamp(123456, true);
  const QImage again = Grab();
  EXPECT_FALSE(again.isNull());
}

TEST_F(WaveformAreaTest, ChannelMasksKeepChannelsFrom64OnTheirOwnBits) {
  QSignalSpy spy(area.get(), &WaveformArea::sig_ChannelMaskUpdate_128);
  area->AddChannelLabel("C64", 64);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toULongLong(), 0u);
  EXPECT_EQ(spy.at(0).at(1).toULongLong(), 1u);
  area->AddChannelLabel("E0", 128);
  EXPECT_EQ(spy.last().at(0).toULongLong(), 0u);
  EXPECT_EQ(spy.last().at(1).toULongLong(), 1u);
  const auto used = area->UsedChannelMask();
  EXPECT_TRUE(used.test(64));
  EXPECT_TRUE(used.test(128));
  EXPECT_FALSE(used.test(0));
  // Data masks are as wide: channel 200 is missing only when its own bit is.
  quint64 words[4] = {~0ull, ~0ull, ~0ull, ~0ull};
  words[3] &= ~(quint64(1) << (200 - 192));
  area->SetFwDataMask(words, 4);
  EXPECT_FALSE(area->IsChannelInData(200));
  EXPECT_TRUE(area->IsChannelInData(8));
  EXPECT_TRUE(area->IsChannelInData(72));
}

TEST_F(WaveformAreaTest, TimePerDivisionLimits) {
  // 5 GHz: 200 ps per sample; divisions finer than 2 ps are refused.
  EXPECT_FALSE(area->SetTimePerDiv(1));
  EXPECT_FALSE(area->SetTimePerDiv(2));
  EXPECT_TRUE(area->SetTimePerDiv(5));
  EXPECT_EQ(area->TimeDivIdx(), 2);
  EXPECT_TRUE(area->SetTimePerDiv(60000000000000000ULL));  // above the table: unchanged
  EXPECT_EQ(area->TimeDivIdx(), 2);
  // Zooming out near the start keeps the start at 0.
  area->SetDisplayRange(100, area->DisplayWidth());
  EXPECT_TRUE(area->SetTimePerDiv(1000000));
  EXPECT_EQ(area->DisplayStart(), 0);
  const QRect& wf = area->Layout().waveform;
  EXPECT_EQ(area->DisplayWidth(), WaveformTimeScale::DisplayWidthFor(18, wf.width(), 100));
  // The time/pixel mapping round-trips on the waveform rectangle.
  EXPECT_EQ(area->TimeToX(area->XToTime(wf.left() + 123)), wf.left() + 123);
}

TEST_F(WaveformAreaTest, CoincidingCursorsSplitTheCursorBar) {
  Store({0, 2000000000}, {0, 0});
  LPCURSOR_INFO c = area->Cursors();
  for (int i = 0; i < CURSOR_INFO::kCount; ++i) c->enabled[i] = false;
  for (int i : {2, 5, 9}) {
    c->enabled[i] = true;
    c->time[i] = 1000000000;
  }
  area->SetDisplayRange(0, 2000000000);
  const QRect& wf = area->Layout().waveform;
  const int x = int(double(1000000000 - 0) * wf.width() / 2000000000) + wf.left();
  const int bottom = area->Layout().header.bottom();
  EXPECT_EQ(area->HitTestCursor(QPoint(x, bottom - 17)), 2);
  EXPECT_EQ(area->HitTestCursor(QPoint(x, bottom - 8)), 5);
  EXPECT_EQ(area->HitTestCursor(QPoint(x, bottom)), 9);
  EXPECT_EQ(area->HitTestCursor(QPoint(x + 1, bottom + 40)), 2);
  EXPECT_EQ(area->HitTestCursor(QPoint(x + 3, bottom + 40)), -1);
}

TEST_F(WaveformAreaTest, SampleRangeAndCaptureStartDate) {
  Store({1000, 2000, 3000, 4000}, {0, 1, 0, 1});
  qint64 firstTime = 0, first = 0, last = 0, count = 0;
  area->GetSampleRange(0, 0, &firstTime, &first, &last, &count);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(count, 4);
  area->GetSampleRange(2500, 3000, &firstTime, &first, &last, &count);
  EXPECT_EQ(firstTime, 2500);
  EXPECT_EQ(first, 1);  // the record in force at the start
  EXPECT_EQ(last, 2);
  EXPECT_EQ(count, 2);

  area->SetTrigger(true, 1000 + 1000000000);  // 1 ms after the first record
  const qint64 wall = 1700000000000;
  const qint64 zero = 0;
  area->SetCaptureStartTime(&zero, &wall);
  EXPECT_EQ(area->CaptureTimeMs(), wall - 1);
}

TEST_F(WaveformAreaTest, StartingDecodesWithoutProtocolRowsCompletesAtOnce) {
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "SPI";
  catalogue.displayNames << "SPI";
  catalogue.libraryPaths << "/x/SPI.so";
  catalogue.createHandler = []() { return new FakeWaveformDecoder; };
  area->SetDecoderCatalogue(catalogue);
  area->AddChannelLabel("A0", 0);
  QSignalSpy progress(area.get(), &WaveformArea::sig_UpdateDecodeProgress);
  QSignalSpy toolbar(area.get(), &WaveformArea::sig_SetToolbarDisable);
  area->StartDecode(-1);
  ASSERT_EQ(progress.count(), 1);
  EXPECT_EQ(progress.at(0).at(0).toDouble(), 1.0);
  EXPECT_EQ(progress.at(0).at(1).toInt(), 6);
  ASSERT_EQ(toolbar.count(), 1);
  EXPECT_FALSE(toolbar.at(0).at(0).toBool());
  EXPECT_FALSE(area->HasDecoders());

  // A protocol row switched off is never counted as running.
  const int row = area->AddProtocolLabel("S", "SPI");
  area->Label(row)->flags |= CHINFO::kFlagDecodeOff;
  area->StartDecode(-1);
  EXPECT_FALSE(area->IsDecodeRunning());
  EXPECT_TRUE(area->HasDecoders());
}

TEST_F(WaveformAreaTest, AStoreFilledWithoutNoticeGetsItsSummariesAtTheNextPaint) {
  area->ReallocateWfmList(false);
  WfmDataStore* s = area->DataStore();
  s->SetSampleBits(16);
  for (int i = 0; i < 35000; ++i) {
    const uchar bytes[2] = {uchar(i & 1), 0};
    s->AppendSample(quint64(i) * 10, bytes, 2);
  }
  EXPECT_EQ(area->LiveBuffer()->BlockCount(), 0);
  area->AddChannelLabel("A0", 0);
  Grab();
  EXPECT_EQ(area->LiveBuffer()->BlockCount(), 3);
  // A wider record drops the summaries made for the old width.
  area->LiveBuffer()->Lock(true);
  area->LiveBuffer()->SetSampleWidth(32, 4);
  area->LiveBuffer()->Lock(false);
  EXPECT_EQ(area->LiveBuffer()->BlockCount(), 0);
}

TEST_F(WaveformAreaTest, PointerOverARowShowsItsReadoutBox) {
  Store({0, 400000, 600000, 1000000}, {0, 1, 0, 0});
  const int row = area->AddChannelLabel("A0", 0);
  area->Label(row)->height = 45;
  area->SetDisplayRange(0, 1000000);
  area->show();
  const QRect& wf = area->Layout().waveform;
  const QPoint mouse(ColumnOf(500000), wf.top() + 20);
  QCursor::setPos(area->mapToGlobal(mouse));
  if (area->mapFromGlobal(QCursor::pos()) != mouse) GTEST_SKIP() << "the platform does not move the pointer";
  const QImage image = Grab();
  // The hint box opens one text line below the pointer, on its pale fill.
  const int line = QFontMetrics(area->font()).height();
  EXPECT_EQ(At(image, mouse.x() + 2, mouse.y() + line + 2), QColor(255, 255, 190));
  // The red pointer mark crosses the ruler.
  EXPECT_EQ(At(image, mouse.x(), area->Layout().ruler.top() + 3), QColor(Qt::red));
}

TEST_F(WaveformAreaTest, TriggerColumnTextsFollowTheChannelConditions) {
  link.triggerCodes = {1, 0, 2, 1, 3, 1, 1, 0};
  const int bus = area->AddBusLabel("B", {0, 1, 2, 3}, 0);
  const int levels = area->AddBusLabel("L", {5, 6, 7}, 0);
  const int edge = area->AddBusLabel("E", {3, 4}, 0);
  const int one = area->AddChannelLabel("X", 2);
  std::vector<int> edges;
  EXPECT_EQ(area->TriggerColumnText(bus, &edges), "10X1b");
  EXPECT_TRUE(edges.empty());
  // All levels: the value in the row's radix, list entry k as bit k.
  EXPECT_EQ(area->TriggerColumnText(levels, &edges), "3");
  EXPECT_EQ(area->TriggerColumnText(edge, &edges), QString());
  EXPECT_EQ(edges, (std::vector<int>{1, 3}));
  EXPECT_EQ(area->TriggerColumnText(one, &edges), "X");
}

TEST_F(WaveformAreaTest, RowsAreRenderedOncePerViewNotPerPaint) {
  Store({0, 500000, 1000000}, {0, 1, 0});
  area->AddChannelLabel("A0", 0);
  area->SetDisplayRange(0, 1000000);
  Grab();
  const int renders = area->RowRenderCount();
  Grab();
  EXPECT_EQ(area->RowRenderCount(), renders);
  area->SetDisplayRange(1000, 1000000);
  Grab();
  EXPECT_EQ(area->RowRenderCount(), renders + 1);
}

}  // namespace

namespace {

class FakeLiveWorker : public WaveformLiveWorker {
 public:
  bool running = true;
  int state = 1;
  qint64 write = 0, read = 0, size = 8;
  quint32 flags = 0;
  bool stopped = false, ended = false, idle = false;
  bool IsRunning() const override { return running; }
  int State() const override { return state; }
  qint64 RingWritePosition() const override { return write; }
  qint64 RingReadPosition() const override { return read; }
  qint64 RingSize() const override { return size; }
  quint32 RingFlags() const override { return flags; }
  bool BothStopFlagsSet() const override { return stopped; }
  bool EndFlag() const override { return ended; }
  bool IsIdle() const override { return idle; }
};

TEST(WaveformAreaLive, QueriesOfTheLiveWorkerForTheCapturePoll) {
  WaveformArea area(1, 16, 4);
  // Without a worker the poll sees a full, ready, idle worker and ends.
  EXPECT_EQ(area.LiveBufferFillRatio(), 100);
  EXPECT_TRUE(area.LiveDataReady());
  EXPECT_TRUE(area.LiveWorkerIdle());

  FakeLiveWorker worker;
  area.SetLiveWorker(&worker);
  const struct {
    qint64 write, read;
    bool stopped;
    double ratio;
  } cases[] = {{6, 2, false, 0.5}, {1, 7, false, 0.25}, {3, 3, false, 0}, {6, 2, true, 0}};
  for (const auto& c : cases) {
    worker.write = c.write;
    worker.read = c.read;
    worker.stopped = c.stopped;
    EXPECT_DOUBLE_EQ(area.LiveBufferFillRatio(), c.ratio) << c.write << " " << c.read;
  }
  worker.flags = 0;
  EXPECT_FALSE(area.LiveDataReady());
  worker.flags = 1;
  EXPECT_TRUE(area.LiveDataReady());
  worker.running = false;
  EXPECT_EQ(area.LiveBufferFillRatio(), 0);
  worker.state = WaveformLiveWorker::kStateEnding;
  EXPECT_FALSE(area.LiveDataReady());
  worker.ended = true;
  EXPECT_TRUE(area.LiveDataReady());
  EXPECT_FALSE(area.LiveWorkerIdle());
  worker.idle = true;
  EXPECT_TRUE(area.LiveWorkerIdle());
}

}  // namespace
