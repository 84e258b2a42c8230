#include "widgets/graphic/ZqGraphicContainer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/logging/ZqLogger.h"
#include "core/pagefile/zQDataStream.h"
#include "widgets/graphic/ZqGraphicSeries.h"
#include "widgets/graphic/ZqGraphicView.h"

namespace {

bool ReadBytes(zQDataStream& stream, uchar* out, int length) {
  return stream.readRawData(reinterpret_cast<char*>(out), length) == length;
}

void WriteBytes(zQDataStream& stream, const uchar* bytes, int length) {
  stream.writeRawData(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace

ZqGraphicContainer::ZqGraphicContainer(QWidget* parent) : QWidget(parent) {
  setObjectName("ZqGraphicContainer");
  resize(578, 413);
  setStyleSheet(QString());
  setWindowTitle(tr("Form"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName("verticalLayout_2");
  layout->setContentsMargins(0, 0, 0, 0);
  mainRow_ = new QHBoxLayout();
  mainRow_->setObjectName("hboxMainDisplay");
  subRow_ = new QHBoxLayout();
  subRow_->setObjectName("hboxSubDisplay");
  layout->addLayout(mainRow_);
  layout->addLayout(subRow_);
}

ZqGraphicContainer::~ZqGraphicContainer() {
  // Views first: they hold pointers to the series.
  qDeleteAll(views_);
  views_.clear();
  DeleteAll(series_);
  DeleteAll(pending_);
}

void ZqGraphicContainer::DeleteAll(SeriesLists& lists) {
  for (auto& list : lists) {
    qDeleteAll(list);
    list.clear();
  }
}

ZqGraphicView* ZqGraphicContainer::AddView(const QString& yUnit, const QString& xUnit) {
  if (views_.size() >= kMaxViews) return nullptr;
  auto* view = new ZqGraphicView(this);
  view->SetUnits(yUnit, xUnit);
  view->SetRefreshInterval(500);
  if (layoutMode_ == 1 && views_.size() == mainViewIndex_)
    mainRow_->addWidget(view);
  else
    subRow_->addWidget(view);
  views_.append(view);
  return view;
}

ZqGraphicSeries* ZqGraphicContainer::NewSeries(const QString& name) {
  auto* series = new ZqGraphicSeries(name, seriesFolder_);
  if (!series->IsOpen()) {
    delete series;
    return nullptr;
  }
  return series;
}

ZqGraphicSeries* ZqGraphicContainer::AddSeries(int viewIndex, const QString& name) {
  if (viewIndex < 0 || viewIndex >= views_.size() || series_[viewIndex].size() >= kMaxSeriesPerView)
    return nullptr;
  ZqGraphicSeries* series = NewSeries(name);
  if (!series) return nullptr;
  views_[viewIndex]->AttachSeries(series);
  series_[viewIndex].append(series);
  return series;
}

ZqGraphicView* ZqGraphicContainer::ViewAt(int index) const { return views_.value(index, nullptr); }

QList<ZqGraphicSeries*> ZqGraphicContainer::SeriesList(int index) const {
  if (index < 0 || index >= views_.size()) return {};
  return series_[index];
}

void ZqGraphicContainer::Clear() {
  qDeleteAll(views_);
  views_.clear();
  DeleteAll(series_);
}

bool ZqGraphicContainer::SaveLoad(zQDataStream& stream, bool save) {
  if (save) {
    stream << qint64(kMagic) << qint64(kVersion);
    GraphicStoreHeader header;
    header.layoutMode = layoutMode_;
    header.mainViewIndex = mainViewIndex_;
    header.viewCount = views_.size();
    for (const auto& list : series_) header.seriesTotal += list.size();
    uchar headerBytes[GraphicStoreHeader::kSize];
    GraphicStoreHeader::Encode(header, headerBytes);
    stream << qint32(TagHeader);
    WriteBytes(stream, headerBytes, GraphicStoreHeader::kSize);
    stream << qint32(TagViews);
    for (ZqGraphicView* view : views_) {
      GraphicViewRecord record;
      view->GetViewRecord(&record);
      uchar bytes[GraphicViewRecord::kSize];
      GraphicViewRecord::Encode(record, bytes);
      WriteBytes(stream, bytes, GraphicViewRecord::kSize);
    }
    for (int v = 0; v < views_.size(); ++v) {
      ZqGraphicView* view = views_[v];
      for (int i = 0; i < series_[v].size(); ++i) {
        GraphicStoredStyle stored;
        stored.style = view->Styles().value(i);
        stored.hidden = view->SeriesButton(i) && view->SeriesButton(i)->isChecked();
        uchar bytes[GraphicStoredStyle::kSize];
        GraphicStoredStyle::Encode(stored, bytes);
        stream << qint32(TagStyle);
        WriteBytes(stream, bytes, GraphicStoredStyle::kSize);
        stream << qint32(TagSeries) << qint32(v);
        series_[v][i]->SaveLoad(stream, true);
      }
    }
    stream << qint32(TagEnd);
    return stream.status() == QDataStream::Ok;
  }

  qint64 magic = 0, version = 0;
  stream >> magic >> version;
  if (magic != kMagic || version != kVersion) return false;

  // Everything is read aside and only taken when the whole form is sound,
  // so a crafted or damaged file changes nothing.
  std::unique_ptr<Loaded> loaded;
  SeriesLists pending;
  int seriesRead = 0;
  int stylesRead = 0;
  auto fail = [&](const char* why) {
    ZqLogger::info(QByteArray("Graphic store: load refused: ") + why);
    DeleteAll(pending);
    return false;
  };
  while (!stream.atEnd()) {
    qint32 tag = 0;
    stream >> tag;
    if (stream.status() != QDataStream::Ok) return fail("truncated tag");
    if (tag == TagEnd) break;
    switch (tag) {
      case TagHeader: {
        if (loaded) return fail("a second header");
        uchar bytes[GraphicStoreHeader::kSize];
        if (!ReadBytes(stream, bytes, GraphicStoreHeader::kSize)) return fail("truncated header");
        const GraphicStoreHeader header = GraphicStoreHeader::Decode(bytes);
        if (header.viewCount < 0 || header.viewCount > kMaxViews) return fail("view count out of range");
        if (header.seriesTotal < 0 || header.seriesTotal > kMaxViews * kMaxSeriesPerView)
          return fail("series total out of range");
        loaded.reset(new Loaded);
        loaded->header = header;
        loaded->styles.reserve(header.seriesTotal);
        stylesRead = 0;
        break;
      }
      case TagViews: {
        if (!loaded) return fail("view records before the header");
        loaded->views.clear();
        for (int i = 0; i < loaded->header.viewCount; ++i) {
          uchar bytes[GraphicViewRecord::kSize];
          if (!ReadBytes(stream, bytes, GraphicViewRecord::kSize)) return fail("truncated view record");
          loaded->views.append(GraphicViewRecord::Decode(bytes));
        }
        break;
      }
      case TagStyle: {
        if (!loaded) return fail("style before the header");
        if (stylesRead >= loaded->header.seriesTotal) return fail("more styles than series");
        uchar bytes[GraphicStoredStyle::kSize];
        if (!ReadBytes(stream, bytes, GraphicStoredStyle::kSize)) return fail("truncated style");
        loaded->styles.append(GraphicStoredStyle::Decode(bytes));
        ++stylesRead;
        break;
      }
      case TagSeries: {
        if (!loaded) return fail("series before the header");
        qint32 view = -1;
        stream >> view;
        if (stream.status() != QDataStream::Ok) return fail("truncated series");
        if (view < 0 || view >= kMaxViews || view >= loaded->views.size())
          return fail("series of no stored view");
        if (pending[view].size() >= kMaxSeriesPerView || seriesRead >= loaded->header.seriesTotal)
          return fail("more series than stored");
        ZqGraphicSeries* series = NewSeries(QStringLiteral("TMP"));
        if (!series) return fail("cannot create a series file");
        pending[view].append(series);
        ++seriesRead;
        if (!series->SaveLoad(stream, false)) return fail("truncated series");
        break;
      }
      default:
        // Tags of later versions carry nothing this version reads.
        break;
    }
  }
  DeleteAll(pending_);
  pending_ = pending;
  loaded_ = std::move(loaded);
  return true;
}

bool ZqGraphicContainer::RestoreLoadedViews() {
  if (!loaded_ || loaded_->views.size() != loaded_->header.viewCount) return false;
  Clear();
  layoutMode_ = loaded_->header.layoutMode;
  mainViewIndex_ = loaded_->header.mainViewIndex;
  for (const GraphicViewRecord& record : loaded_->views) AddView(record.yUnit, record.xUnit);
  for (int v = 0; v < kMaxViews; ++v) {
    for (ZqGraphicSeries* series : pending_[v]) {
      series_[v].append(series);
      views_[v]->AttachSeries(series);
    }
    pending_[v].clear();
  }
  int position = 0;
  const int styleCount = loaded_->styles.size();
  for (int v = 0; v < views_.size(); ++v) {
    const int available = qBound(0, styleCount - position, series_[v].size());
    views_[v]->ApplyViewRecord(loaded_->views[v], loaded_->styles.constData() + qMin(position, styleCount),
                               available);
    position += series_[v].size();
  }
  loaded_.reset();
  return true;
}
