#pragma once

#include <QList>
#include <QVector>
#include <QWidget>
#include <array>
#include <memory>

#include "widgets/graphic/GraphicRecords.h"

class QHBoxLayout;
class ZqGraphicSeries;
class ZqGraphicView;
class zQDataStream;

// The chart area of a protocol-analyzer page: up to eight views in two
// rows, each with up to eight series. The page stores the whole container
// in its page file; a load reads the stored views and series aside, and
// RestoreLoadedViews puts them in place of the current ones.
class ZqGraphicContainer : public QWidget {
 public:
  static constexpr int kMaxViews = 8;
  static constexpr int kMaxSeriesPerView = 8;
  static constexpr qint64 kMagic = 697905781;
  static constexpr qint64 kVersion = 256;
  enum Tag : qint32 { TagHeader = 256, TagViews = 257, TagSeries = 258, TagStyle = 259, TagEnd = 272 };

  explicit ZqGraphicContainer(QWidget* parent = nullptr);
  ~ZqGraphicContainer() override;

  ZqGraphicView* AddView(const QString& yUnit, const QString& xUnit);
  // Null for a bad view index, a full view, or when the series' temporary
  // file cannot be created (logged).
  ZqGraphicSeries* AddSeries(int viewIndex, const QString& name);
  ZqGraphicView* ViewAt(int index) const;
  QList<ZqGraphicSeries*> SeriesList(int index) const;
  int ViewCount() const { return views_.size(); }
  // Writes the container, or reads a written one aside; a read that fails
  // (wrong magic or version, a tag before the header, counts or indexes out
  // of range, a truncated series, a series file that cannot be created)
  // returns false and leaves what an earlier load read untouched.
  bool SaveLoad(zQDataStream& stream, bool save);
  bool RestoreLoadedViews();
  void Clear();

  int LayoutMode() const { return layoutMode_; }
  int MainViewIndex() const { return mainViewIndex_; }

  // Where series put their temporary files; the work Temp folder when empty.
  void SetSeriesFolder(const QString& folder) { seriesFolder_ = folder; }

 private:
  using SeriesLists = std::array<QList<ZqGraphicSeries*>, kMaxViews>;
  struct Loaded {
    GraphicStoreHeader header;
    QVector<GraphicViewRecord> views;
    QVector<GraphicStoredStyle> styles;
  };
  static void DeleteAll(SeriesLists& lists);
  ZqGraphicSeries* NewSeries(const QString& name);

  QHBoxLayout* mainRow_ = nullptr;
  QHBoxLayout* subRow_ = nullptr;
  QList<ZqGraphicView*> views_;
  SeriesLists series_;
  SeriesLists pending_;
  qint32 layoutMode_ = 0;
  qint32 mainViewIndex_ = 0;
  std::unique_ptr<Loaded> loaded_;
  QString seriesFolder_;
};
