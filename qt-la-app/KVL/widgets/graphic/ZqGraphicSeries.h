#pragma once

#include <QFile>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <memory>
#include <mutex>

#include "widgets/graphic/GraphicRecords.h"

class QPainter;
class zQDataStream;

// Summary of one stored block, so that drawing and scanning can skip it.
struct GraphicBlockSummary {
  quint64 firstX = 0;
  quint64 lastX = 0;
  double maxY = 0;
  double minY = 0;
  double lastY = 0;
};

// An append-only series of points with x never decreasing. The newest
// points stay in memory; every full block of 4096 points goes to a
// temporary file of the series' own with a summary, so that very long
// series are drawn and scanned from the summaries and a few blocks.
//
// Threads: a decoding thread appends while the GUI thread draws, scans and
// saves. Every append takes the mutex once, so a reader never sees the
// buffer, counts, extents and summaries half updated. (A std::mutex, which
// ThreadSanitizer understands; the toolkit's mutex works on atomics it
// cannot see.)
class ZqGraphicSeries {
 public:
  static constexpr int kBlockPoints = 4096;
  static constexpr int kBlockBytes = kBlockPoints * GraphicPoint::kSize;

  // The backing file is created in `folder` (the work Temp folder when
  // empty); IsOpen() tells whether that worked.
  explicit ZqGraphicSeries(const QString& name, const QString& folder = QString());
  ~ZqGraphicSeries();
  ZqGraphicSeries(const ZqGraphicSeries&) = delete;
  ZqGraphicSeries& operator=(const ZqGraphicSeries&) = delete;

  bool IsOpen() const { return file_.isOpen(); }
  QString FilePath() const { return file_.fileName(); }

  bool AppendPoint(const GraphicPoint& point);
  bool SetWindow(quint64 xStart, quint64 xEnd, double yMin, double yMax);
  bool Draw(QPainter* painter, int left, int top, int width, int height);
  bool PeriodExtent(quint64 period, double* max, double* min);
  bool LastPointsExtent(quint64 n, quint64* lastX, quint64* firstX, double* max, double* min);
  // Writes the series, or reads one written series and appends its points.
  // A read returns false on a truncated body or a failing backing file.
  bool SaveLoad(zQDataStream& stream, bool save);

  QString Name() const;
  void SetName(const QString& name);
  quint64 TotalCount() const;
  quint64 FirstX() const;
  quint64 LastX() const;
  double MaxY() const;
  double MinY() const;
  int BlockCount() const;

 private:
  bool AppendLocked(const GraphicPoint& point);
  bool ReadBlock(int block, GraphicPoint* points);

  mutable std::mutex mutex_;
  QString name_;
  std::unique_ptr<GraphicPoint[]> buffer_;
  qint64 buffered_ = 0;
  quint64 total_ = 0;
  QFile file_;
  QVector<GraphicBlockSummary> blocks_;
  quint64 windowXStart_ = 0;
  quint64 windowXEnd_ = 0;
  double windowYMin_ = 0;
  double windowYMax_ = 0;
  double maxY_ = -1e20;
  double minY_ = 1e20;
  quint64 firstX_ = 0;
  quint64 lastX_ = 0;
  bool writeFailed_ = false;
};
