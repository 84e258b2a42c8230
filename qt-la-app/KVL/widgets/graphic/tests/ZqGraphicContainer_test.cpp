#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <functional>

#include "TempDir.h"
#include "core/pagefile/zQDataStream.h"
#include "widgets/graphic/ZqGraphicContainer.h"
#include "widgets/graphic/ZqGraphicSeries.h"
#include "widgets/graphic/ZqGraphicView.h"

namespace {

QByteArray Saved(ZqGraphicContainer& container) {
  QByteArray bytes;
  zQDataStream stream(&bytes, QIODevice::WriteOnly);
  EXPECT_TRUE(container.SaveLoad(stream, true));
  stream.Close();
  return bytes;
}

bool Load(ZqGraphicContainer& container, const QByteArray& bytes) {
  QByteArray copy = bytes;
  zQDataStream stream(&copy, QIODevice::ReadOnly);
  const bool ok = container.SaveLoad(stream, false);
  stream.Close();
  return ok;
}

// Two views and three series; the second series of view 0 is hidden and
// restyled, view 1 shows a selected range with a user y range.
void BuildSample(ZqGraphicContainer& container) {
  ZqGraphicView* duty = container.AddView("%", "s");
  ZqGraphicView* freq = container.AddView("Hz", "s");
  ASSERT_TRUE(duty && freq);
  ZqGraphicSeries* a = container.AddSeries(0, "Duty CH0");
  ZqGraphicSeries* b = container.AddSeries(0, "Duty CH1");
  ZqGraphicSeries* c = container.AddSeries(1, "Frequency");
  ASSERT_TRUE(a && b && c);
  for (int i = 0; i < 5000; ++i) {
    a->AppendPoint({quint64(i) * 1000, 50.0 + (i % 10)});
    b->AppendPoint({quint64(i) * 1000, 20.0 - (i % 4)});
  }
  for (int i = 0; i < 300; ++i) c->AppendPoint({quint64(i) * 20000, 1000.0 + i});
  duty->SetSeriesStyle(1, QColor(0, 162, 232), 3, 2);
  duty->SeriesButton(1)->setChecked(true);
  duty->ShowLastPoints(700);
  GraphicViewRecord record;
  freq->GetViewRecord(&record);
  record.viewMode = ZqGraphicView::ViewSelectedRange;
  record.xStart = 40000;
  record.xEnd = 900000;
  record.userYRange = true;
  record.userYMin = -5;
  record.userYMax = 2500;
  record.period = 123456;
  freq->ApplyViewRecord(record, nullptr, 0);
}

TEST(ZqGraphicContainer, StoredFormIsTaggedInOrder) {
  ZqGraphicContainer container;
  BuildSample(container);
  QByteArray bytes = Saved(container);
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  qint64 magic = 0, version = 0;
  qint32 tag = 0;
  in >> magic >> version;
  EXPECT_EQ(magic, 697905781);
  EXPECT_EQ(version, 256);
  in >> tag;
  EXPECT_EQ(tag, 256);
  uchar header[16];
  ASSERT_EQ(in.readRawData(reinterpret_cast<char*>(header), 16), 16);
  const GraphicStoreHeader h = GraphicStoreHeader::Decode(header);
  EXPECT_EQ(h.viewCount, 2);
  EXPECT_EQ(h.seriesTotal, 3);
  in >> tag;
  EXPECT_EQ(tag, 257);
  QByteArray views(2 * 128, 0);
  ASSERT_EQ(in.readRawData(views.data(), views.size()), views.size());
  EXPECT_EQ(GraphicViewRecord::Decode(reinterpret_cast<const uchar*>(views.constData()) + 128).yUnit, "Hz");
  const struct {
    qint32 view;
    const char* name;
    quint64 points;
  } series[] = {{0, "Duty CH0", 5000}, {0, "Duty CH1", 5000}, {1, "Frequency", 300}};
  for (const auto& s : series) {
    in >> tag;
    EXPECT_EQ(tag, 259);
    uchar style[28];
    ASSERT_EQ(in.readRawData(reinterpret_cast<char*>(style), 28), 28);
    qint32 view = -1;
    in >> tag >> view;
    EXPECT_EQ(tag, 258);
    EXPECT_EQ(view, s.view);
    uchar head[72];
    ASSERT_EQ(in.readRawData(reinterpret_cast<char*>(head), 72), 72);
    const GraphicSeriesHeader sh = GraphicSeriesHeader::Decode(head);
    EXPECT_EQ(sh.name, s.name);
    EXPECT_EQ(sh.pointCount, s.points);
    QByteArray points(int(s.points) * 16, 0);
    ASSERT_EQ(in.readRawData(points.data(), points.size()), points.size());
    if (s.points == 300) {
      EXPECT_EQ(GraphicPoint::Decode(reinterpret_cast<const uchar*>(points.constData()) + 16 * 299).y,
                1299.0);
    }
  }
  in >> tag;
  EXPECT_EQ(tag, 272);
  in.Close();
}

TEST(ZqGraphicContainer, RoundTripRestoresEveryView) {
  ZqGraphicContainer saved;
  BuildSample(saved);
  const QByteArray bytes = Saved(saved);

  ZqGraphicContainer loaded;
  loaded.AddView("old", "old");
  ASSERT_TRUE(Load(loaded, bytes));
  // A load reads aside; the container changes only on restore.
  EXPECT_EQ(loaded.ViewCount(), 1);
  ASSERT_TRUE(loaded.RestoreLoadedViews());
  ASSERT_EQ(loaded.ViewCount(), 2);
  for (int v = 0; v < 2; ++v) {
    SCOPED_TRACE(v);
    ZqGraphicView* want = saved.ViewAt(v);
    ZqGraphicView* got = loaded.ViewAt(v);
    EXPECT_EQ(got->YUnit(), want->YUnit());
    EXPECT_EQ(got->XUnit(), want->XUnit());
    EXPECT_EQ(got->ViewMode(), want->ViewMode());
    EXPECT_EQ(got->LastPointsCount(), want->LastPointsCount());
    EXPECT_EQ(got->Period(), want->Period());
    EXPECT_EQ(got->XStart(), want->XStart());
    EXPECT_EQ(got->XEnd(), want->XEnd());
    EXPECT_EQ(got->UserYRange(), want->UserYRange());
    EXPECT_EQ(got->UserYMin(), want->UserYMin());
    EXPECT_EQ(got->UserYMax(), want->UserYMax());
    ASSERT_EQ(got->Series().size(), want->Series().size());
    for (int i = 0; i < want->Series().size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got->Styles()[i].colour, want->Styles()[i].colour);
      EXPECT_EQ(got->Styles()[i].lineWidth, want->Styles()[i].lineWidth);
      EXPECT_EQ(got->Styles()[i].styleFlag, want->Styles()[i].styleFlag);
      EXPECT_EQ(got->SeriesButton(i)->isChecked(), want->SeriesButton(i)->isChecked());
      EXPECT_EQ(got->Series()[i]->Name(), want->Series()[i]->Name());
      EXPECT_EQ(got->Series()[i]->TotalCount(), want->Series()[i]->TotalCount());
      EXPECT_EQ(got->Series()[i]->LastX(), want->Series()[i]->LastX());
      EXPECT_EQ(got->Series()[i]->MaxY(), want->Series()[i]->MaxY());
      EXPECT_EQ(got->Series()[i]->BlockCount(), want->Series()[i]->BlockCount());
    }
  }
  EXPECT_EQ(loaded.SeriesList(1).size(), 1);
  // The loaded records are used up.
  EXPECT_FALSE(loaded.RestoreLoadedViews());
}

// A stored form written by hand: header, views, then series.
struct Form {
  GraphicStoreHeader header;
  int viewRecords = -1;  // how many view records follow tag 257 (-1: header's count)
  QVector<qint32> seriesViews;
  int styles = -1;  // styles written (-1: one per series)
  bool unknownTag = false;
  bool seriesBeforeHeader = false;
  int truncateSeriesPoints = -1;

  QByteArray Bytes() const {
    QByteArray bytes;
    zQDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(697905781) << qint64(256);
    if (seriesBeforeHeader) out << qint32(258) << qint32(0);
    uchar h[16];
    GraphicStoreHeader::Encode(header, h);
    out << qint32(256);
    out.writeRawData(reinterpret_cast<const char*>(h), 16);
    if (unknownTag) out << qint32(300);
    out << qint32(257);
    const int views = viewRecords < 0 ? header.viewCount : viewRecords;
    for (int v = 0; v < views; ++v) {
      GraphicViewRecord record;
      record.yUnit = QString("V%1").arg(v);
      uchar r[128];
      GraphicViewRecord::Encode(record, r);
      out.writeRawData(reinterpret_cast<const char*>(r), 128);
    }
    const int styleCount = styles < 0 ? seriesViews.size() : styles;
    for (int i = 0; i < std::max(styleCount, int(seriesViews.size())); ++i) {
      if (i < styleCount) {
        GraphicStoredStyle style;
        style.style.colour = QColor(1, 2, 3);
        uchar s[28];
        GraphicStoredStyle::Encode(style, s);
        out << qint32(259);
        out.writeRawData(reinterpret_cast<const char*>(s), 28);
      }
      if (i >= seriesViews.size()) continue;
      out << qint32(258) << seriesViews[i];
      GraphicSeriesHeader sh;
      sh.name = "S";
      sh.pointCount = 3;
      uchar s[72];
      GraphicSeriesHeader::Encode(sh, s);
      out.writeRawData(reinterpret_cast<const char*>(s), 72);
      const int points = truncateSeriesPoints >= 0 && i == seriesViews.size() - 1 ? truncateSeriesPoints : 3;
      for (int p = 0; p < points; ++p) {
        uchar pt[16];
        GraphicPoint::Encode({quint64(p), 1.0}, pt);
        out.writeRawData(reinterpret_cast<const char*>(pt), 16);
      }
      if (points < 3) {
        out.Close();
        return bytes;
      }
    }
    out << qint32(272);
    out.Close();
    return bytes;
  }
};

Form Sound() {
  Form f;
  f.header.viewCount = 2;
  f.header.seriesTotal = 3;
  f.seriesViews = {0, 1, 1};
  return f;
}

TEST(ZqGraphicContainer, LoadsAFormWithAnUnknownTag) {
  Form f = Sound();
  f.unknownTag = true;
  ZqGraphicContainer container;
  ASSERT_TRUE(Load(container, f.Bytes()));
  ASSERT_TRUE(container.RestoreLoadedViews());
  EXPECT_EQ(container.ViewCount(), 2);
  EXPECT_EQ(container.SeriesList(1).size(), 2);
  EXPECT_EQ(container.ViewAt(1)->YUnit(), "V1");
  EXPECT_EQ(container.ViewAt(1)->Styles()[1].colour, QColor(1, 2, 3));
}

TEST(ZqGraphicContainer, RefusesCraftedOrDamagedForms) {
  struct Case {
    const char* name;
    std::function<void(Form&)> spoil;
  };
  const Case cases[] = {
      {"view count above 8",
       [](Form& f) {
         f.header.viewCount = 9;
         f.viewRecords = 2;
       }},
      {"negative view count",
       [](Form& f) {
         f.header.viewCount = -1;
         f.viewRecords = 0;
       }},
      {"series total above 64", [](Form& f) { f.header.seriesTotal = 65; }},
      {"view index 8",
       [](Form& f) {
         f.seriesViews = {0, 8, 1};
       }},
      {"view index -1",
       [](Form& f) {
         f.seriesViews = {0, -1, 1};
       }},
      {"view index without a view record",
       [](Form& f) {
         f.seriesViews = {0, 2, 1};
       }},
      {"more styles than the series total", [](Form& f) { f.styles = 4; }},
      {"more series than the series total",
       [](Form& f) {
         f.seriesViews = {0, 1, 1, 1};
       }},
      {"a ninth series in one view",
       [](Form& f) {
         f.header.seriesTotal = 9;
         f.seriesViews = {0, 0, 0, 0, 0, 0, 0, 0, 0};
       }},
      {"series before the header", [](Form& f) { f.seriesBeforeHeader = true; }},
      {"truncated series", [](Form& f) { f.truncateSeriesPoints = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqGraphicContainer container;
    // A sound load first: a refused one must leave it in place.
    ASSERT_TRUE(Load(container, Sound().Bytes()));
    Form bad = Sound();
    c.spoil(bad);
    EXPECT_FALSE(Load(container, bad.Bytes()));
    ASSERT_TRUE(container.RestoreLoadedViews());
    EXPECT_EQ(container.ViewCount(), 2);
    EXPECT_EQ(container.SeriesList(0).size(), 1);
    EXPECT_EQ(container.SeriesList(1).size(), 2);
  }
  ZqGraphicContainer container;
  QByteArray wrong;
  {
    zQDataStream out(&wrong, QIODevice::WriteOnly);
    out << qint64(697905781) << qint64(257) << qint32(272);
    out.Close();
  }
  EXPECT_FALSE(Load(container, wrong));
  EXPECT_FALSE(container.RestoreLoadedViews());
}

TEST(ZqGraphicContainer, LimitsViewsAndSeries) {
  ZqGraphicContainer container;
  EXPECT_EQ(container.AddSeries(0, "none yet"), nullptr);
  for (int v = 0; v < 8; ++v) ASSERT_NE(container.AddView("V", "s"), nullptr);
  EXPECT_EQ(container.AddView("V", "s"), nullptr);
  EXPECT_EQ(container.AddSeries(8, "past"), nullptr);
  EXPECT_EQ(container.AddSeries(-1, "before"), nullptr);
  for (int i = 0; i < 8; ++i) ASSERT_NE(container.AddSeries(3, QString("S%1").arg(i)), nullptr);
  EXPECT_EQ(container.AddSeries(3, "ninth"), nullptr);
  EXPECT_EQ(container.ViewAt(8), nullptr);
  EXPECT_TRUE(container.SeriesList(-1).isEmpty());
  // Without a load every view stands in the lower row.
  EXPECT_EQ(container.LayoutMode(), 0);
  container.Clear();
  EXPECT_EQ(container.ViewCount(), 0);
  EXPECT_TRUE(container.SeriesList(3).isEmpty());
}

TEST(ZqGraphicContainer, SeriesWithoutATemporaryFileIsRefused) {
  TempDir dir;
  QFile blocker(dir.file("plain"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ZqGraphicContainer container;
  ASSERT_NE(container.AddView("V", "s"), nullptr);
  const QByteArray sound = Sound().Bytes();
  container.SetSeriesFolder(dir.file("plain") + "/");
  EXPECT_EQ(container.AddSeries(0, "a"), nullptr);
  EXPECT_TRUE(container.ViewAt(0)->Series().isEmpty());
  EXPECT_FALSE(Load(container, sound));
  container.SetSeriesFolder(QString());
  EXPECT_NE(container.AddSeries(0, "a"), nullptr);
  EXPECT_TRUE(Load(container, sound));
}

TEST(ZqGraphicContainer, LongNamesAndUnitsAreCutToTheirFields) {
  ZqGraphicContainer container;
  const QString longUnit(40, QChar('u'));
  const QString longName(70, QChar('n'));
  ZqGraphicView* view = container.AddView(longUnit, "s");
  container.AddSeries(0, longName)->AppendPoint({1, 2});
  const QByteArray bytes = Saved(container);
  ZqGraphicContainer loaded;
  ASSERT_TRUE(Load(loaded, bytes));
  ASSERT_TRUE(loaded.RestoreLoadedViews());
  EXPECT_EQ(loaded.ViewAt(0)->YUnit(), longUnit.left(31));
  EXPECT_EQ(loaded.SeriesList(0)[0]->Name(), longName.left(63));
  EXPECT_EQ(view->YUnit(), longUnit);
}

}  // namespace

namespace {

// Cut or spoilt stored forms load or are refused, never more.
TEST(ZqGraphicContainer, CutOrSpoiltFormsAreReadSafely) {
  ZqGraphicContainer saved;
  BuildSample(saved);
  const QByteArray sound = Saved(saved);
  int refused = 0;
  for (int length = 0; length < sound.size(); length += 97) {
    ZqGraphicContainer container;
    if (!Load(container, sound.left(length))) {
      ++refused;
      EXPECT_FALSE(container.RestoreLoadedViews()) << length;
    } else {
      container.RestoreLoadedViews();
    }
  }
  EXPECT_GT(refused, 0);
  quint32 seed = 12345;
  for (int round = 0; round < 200; ++round) {
    QByteArray spoilt = sound;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      // Spoil the framing part (tags, header, view records, styles).
      spoilt[int((seed >> 8) % 900u)] = char(seed >> 24);
    }
    ZqGraphicContainer container;
    if (Load(container, spoilt)) container.RestoreLoadedViews();
    EXPECT_LE(container.ViewCount(), 8);
  }
}

}  // namespace
