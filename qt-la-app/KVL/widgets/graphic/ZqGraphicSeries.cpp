#include "widgets/graphic/ZqGraphicSeries.h"

#include <QPainter>
#include <QPolygonF>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/WorkDirectories.h"
#include "core/logging/ZqLogger.h"
#include "core/pagefile/zQDataStream.h"

namespace {

// One pixel column of a drawing: the x it is drawn at and its y values.
struct Column {
  quint64 x = 0;
  double firstY = 0;
  double maxY = 0;
  double minY = 0;
  double lastY = 0;

  void Restart(const GraphicPoint& point) {
    x = point.x;
    firstY = maxY = minY = lastY = point.y;
  }
  void Join(double y) {
    lastY = y;
    if (y > maxY) maxY = y;
    if (y < minY) minY = y;
  }
};

// Maps points to pixels of the plot rectangle.
struct Scale {
  quint64 xStart;
  double sx;
  double sy;
  double yMin;
  int left;
  int top;
  int height;

  double Px(quint64 x) const {
    const double px = double(qint64(x - xStart)) * sx + left;
    return std::trunc(qBound(-1e7, px, 1e7));
  }
  double Py(double y) const {
    const double py = top + height + yMin * sy - y * sy + 0.5;
    if (std::isnan(py)) return top + height;
    return std::trunc(qBound(-1e7, py, 1e7));
  }
  void AddColumn(const Column& c, QPolygonF& path) const {
    const double x = Px(c.x);
    path << QPointF(x, Py(c.firstY)) << QPointF(x, Py(c.maxY)) << QPointF(x, Py(c.minY))
         << QPointF(x, Py(c.lastY));
  }
};

// Points join the current column until one reaches the next boundary; the
// boundary moves one column per emitted column, so after a gap each point
// makes a column of its own until the boundary catches up. The first point
// past the window's end closes the drawing (the line leaves through the
// right edge); the points after it cannot show. Returns true once there.
bool EmitColumns(const GraphicPoint* points, qint64 count, const Scale& scale, double step, quint64 xEnd,
                 Column& column, double& boundary, QPolygonF& path) {
  for (qint64 i = 0; i < count; ++i) {
    const GraphicPoint& point = points[i];
    if (boundary > double(point.x)) {
      column.Join(point.y);
    } else {
      scale.AddColumn(column, path);
      boundary += step;
      column.Restart(point);
    }
    if (point.x > xEnd) return true;
  }
  return false;
}

void FoldExtent(double y, double* max, double* min) {
  if (y > *max) *max = y;
  if (y < *min) *min = y;
}

}  // namespace

ZqGraphicSeries::ZqGraphicSeries(const QString& name, const QString& folder)
    : name_(name), buffer_(new GraphicPoint[kBlockPoints]) {
  const QString dir = folder.isEmpty() ? GetWorkTempDirectory() : folder;
  QTemporaryFile temp(dir + QStringLiteral("GraphicStore.tmp"));
  if (!temp.open()) {
    ZqLogger::info(QStringLiteral("Graphic series \"%1\": cannot create its temporary file in %2: %3")
                       .arg(name, dir, temp.errorString())
                       .toUtf8());
    return;
  }
  temp.setAutoRemove(false);
  const QString path = temp.fileName();
  temp.close();
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadWrite)) {
    ZqLogger::info(QStringLiteral("Graphic series \"%1\": cannot open %2: %3")
                       .arg(name, path, file_.errorString())
                       .toUtf8());
    QFile::remove(path);
  }
}

ZqGraphicSeries::~ZqGraphicSeries() {
  if (file_.isOpen()) {
    file_.close();
    file_.remove();
  }
}

QString ZqGraphicSeries::Name() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return name_;
}

void ZqGraphicSeries::SetName(const QString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  name_ = name;
}

quint64 ZqGraphicSeries::TotalCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

quint64 ZqGraphicSeries::FirstX() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return firstX_;
}

quint64 ZqGraphicSeries::LastX() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastX_;
}

double ZqGraphicSeries::MaxY() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxY_;
}

double ZqGraphicSeries::MinY() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return minY_;
}

int ZqGraphicSeries::BlockCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_.size();
}

bool ZqGraphicSeries::AppendPoint(const GraphicPoint& point) {
  std::lock_guard<std::mutex> lock(mutex_);
  return AppendLocked(point);
}

bool ZqGraphicSeries::AppendLocked(const GraphicPoint& point) {
  buffer_[buffered_] = point;
  ++buffered_;
  if (buffered_ == kBlockPoints) {
    static_assert(kBlockBytes == 65536, "a block is 64 KiB");
    uchar bytes[kBlockBytes];
    for (int i = 0; i < kBlockPoints; ++i) GraphicPoint::Encode(buffer_[i], bytes + i * GraphicPoint::kSize);
    // Blocks lie at k x 64 KiB: a block that failed to go out must not shift
    // the ones after it, so its place is written anyway at its offset.
    const qint64 offset = qint64(blocks_.size()) * kBlockBytes;
    if (!file_.isOpen() || !file_.seek(offset) ||
        file_.write(reinterpret_cast<const char*>(bytes), kBlockBytes) != kBlockBytes) {
      if (!writeFailed_)
        ZqLogger::info(
            QStringLiteral("Graphic series \"%1\": cannot write its temporary file").arg(name_).toUtf8());
      writeFailed_ = true;
    }
    GraphicBlockSummary summary;
    summary.firstX = buffer_[0].x;
    summary.lastX = buffer_[kBlockPoints - 1].x;
    summary.maxY = summary.minY = buffer_[0].y;
    for (int i = 1; i < kBlockPoints; ++i) FoldExtent(buffer_[i].y, &summary.maxY, &summary.minY);
    summary.lastY = buffer_[kBlockPoints - 1].y;
    blocks_.append(summary);
    buffered_ = 0;
  }
  FoldExtent(point.y, &maxY_, &minY_);
  lastX_ = point.x;
  if (total_ == 0) firstX_ = point.x;
  ++total_;
  return true;
}

bool ZqGraphicSeries::ReadBlock(int block, GraphicPoint* points) {
  static thread_local uchar bytes[kBlockBytes];
  if (!file_.seek(qint64(block) * kBlockBytes) ||
      file_.read(reinterpret_cast<char*>(bytes), kBlockBytes) != kBlockBytes) {
    std::fill(points, points + kBlockPoints, GraphicPoint());
    return false;
  }
  for (int i = 0; i < kBlockPoints; ++i) points[i] = GraphicPoint::Decode(bytes + i * GraphicPoint::kSize);
  return true;
}

bool ZqGraphicSeries::SetWindow(quint64 xStart, quint64 xEnd, double yMin, double yMax) {
  std::lock_guard<std::mutex> lock(mutex_);
  windowXStart_ = xStart;
  windowXEnd_ = xEnd;
  if (yMin == yMax) {
    yMin -= 1;
    yMax += 1;
  }
  windowYMin_ = yMin;
  windowYMax_ = yMax;
  return xEnd > xStart;
}

bool ZqGraphicSeries::Draw(QPainter* painter, int left, int top, int width, int height) {
  // One line from the start point through every column's four vertices.
  QPolygonF path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const quint64 xStart = windowXStart_;
    const quint64 xEnd = windowXEnd_;
    if (xEnd <= xStart) return true;
    Scale scale{xStart,
                double(width) / double(xEnd - xStart),
                double(height) / (windowYMax_ - windowYMin_),
                windowYMin_,
                left,
                top,
                height};
    const double step = 1.0 / scale.sx;
    const int blockCount = blocks_.size();

    // The first block that reaches the window's start (its last x not
    // before it), so that a start in a gap between two blocks still draws
    // every block after the gap; the last is the first block that reaches
    // the window's end.
    auto reaches = [](const GraphicBlockSummary& b, quint64 x) { return b.lastX < x; };
    const int firstBlock =
        int(std::lower_bound(blocks_.cbegin(), blocks_.cend(), xStart, reaches) - blocks_.cbegin());
    int lastBlock = int(std::lower_bound(blocks_.cbegin() + firstBlock, blocks_.cend(), xEnd, reaches) -
                        blocks_.cbegin());
    if (lastBlock >= blockCount) lastBlock = blockCount - 1;

    std::unique_ptr<GraphicPoint[]> scratch(new GraphicPoint[kBlockPoints]);
    Column column;
    double boundary = double(xStart);

    // The start point: the first at or after the window's start, or the one
    // before it so that the line enters from the left edge.
    const GraphicPoint* found = nullptr;
    GraphicPoint before;
    bool haveBefore = false;
    if (firstBlock < blockCount) {
      ReadBlock(firstBlock, scratch.get());
      const GraphicPoint* end = scratch.get() + kBlockPoints;
      const GraphicPoint* hit = std::find_if(static_cast<const GraphicPoint*>(scratch.get()), end,
                                             [&](const GraphicPoint& p) { return p.x >= xStart; });
      if (hit != end) {
        found = hit;
        if (hit != scratch.get()) {
          before = hit[-1];
          haveBefore = true;
        }
      }
    }
    if (!found) {
      const GraphicPoint* end = buffer_.get() + buffered_;
      const GraphicPoint* hit = std::find_if(static_cast<const GraphicPoint*>(buffer_.get()), end,
                                             [&](const GraphicPoint& p) { return p.x >= xStart; });
      if (hit != end) {
        found = hit;
        if (hit != buffer_.get()) {
          before = hit[-1];
          haveBefore = true;
        }
      }
    }
    // Every point lies before the window: nothing of the series shows.
    if (!found) return true;
    {
      const GraphicPoint start = (found->x > xStart && haveBefore) ? before : *found;
      column.Restart(start);
      path << QPointF(scale.Px(start.x), scale.Py(start.y));
    }

    bool pastEnd = false;
    for (int b = firstBlock; b <= lastBlock && !pastEnd; ++b) {
      const GraphicBlockSummary& summary = blocks_[b];
      if (boundary > double(summary.lastX)) {
        column.Join(summary.maxY);
        column.Join(summary.minY);
        column.lastY = summary.lastY;
      } else {
        ReadBlock(b, scratch.get());
        pastEnd = EmitColumns(scratch.get(), kBlockPoints, scale, step, xEnd, column, boundary, path);
      }
    }
    if (!pastEnd) EmitColumns(buffer_.get(), buffered_, scale, step, xEnd, column, boundary, path);
    scale.AddColumn(column, path);
  }
  painter->drawPolyline(path);
  return true;
}

bool ZqGraphicSeries::PeriodExtent(quint64 period, double* max, double* min) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (qint64(lastX_ - firstX_) < qint64(period)) {
    *max = maxY_;
    *min = minY_;
    return true;
  }
  const quint64 threshold = lastX_ - period;
  *max = minY_;
  *min = maxY_;
  for (qint64 i = buffered_ - 1; i >= 0; --i) {
    FoldExtent(buffer_[i].y, max, min);
    if (buffer_[i].x <= threshold) break;
  }
  for (int b = blocks_.size() - 1; b >= 0; --b) {
    const GraphicBlockSummary& summary = blocks_[b];
    if (summary.firstX > threshold) {
      FoldExtent(summary.maxY, max, min);
      FoldExtent(summary.minY, max, min);
      continue;
    }
    std::unique_ptr<GraphicPoint[]> points(new GraphicPoint[kBlockPoints]);
    ReadBlock(b, points.get());
    for (int i = kBlockPoints - 1; i >= 0; --i) {
      FoldExtent(points[i].y, max, min);
      if (points[i].x <= threshold) break;
    }
    break;
  }
  return true;
}

bool ZqGraphicSeries::LastPointsExtent(quint64 n, quint64* lastX, quint64* firstX, double* max, double* min) {
  std::lock_guard<std::mutex> lock(mutex_);
  *lastX = lastX_;
  if (total_ < n) {
    *firstX = firstX_;
    *max = maxY_;
    *min = minY_;
    return true;
  }
  if (n == 0) {
    // No point is collected: the range is empty at the newest x.
    *firstX = lastX_;
    *max = maxY_;
    *min = minY_;
    return true;
  }
  *max = -1e20;
  *min = 1e20;
  const quint64 buffered = quint64(buffered_);
  if (n < buffered) {
    const qint64 from = qint64(buffered - n);
    *firstX = buffer_[from].x;
    for (qint64 i = from; i < buffered_; ++i) FoldExtent(buffer_[i].y, max, min);
    return true;
  }
  for (qint64 i = 0; i < buffered_; ++i) FoldExtent(buffer_[i].y, max, min);
  // The stored part: whole blocks count by their summaries, only the
  // oldest, partly collected block is read.
  quint64 fromFile = n - buffered;
  for (int b = blocks_.size() - 1; b >= 0 && fromFile > 0; --b) {
    if (fromFile >= quint64(kBlockPoints)) {
      FoldExtent(blocks_[b].maxY, max, min);
      FoldExtent(blocks_[b].minY, max, min);
      *firstX = blocks_[b].firstX;
      fromFile -= kBlockPoints;
      continue;
    }
    std::unique_ptr<GraphicPoint[]> points(new GraphicPoint[kBlockPoints]);
    ReadBlock(b, points.get());
    const int from = kBlockPoints - int(fromFile);
    for (int i = from; i < kBlockPoints; ++i) FoldExtent(points[i].y, max, min);
    *firstX = points[from].x;
    fromFile = 0;
  }
  if (n == buffered && buffered_ > 0) *firstX = buffer_[0].x;
  return true;
}

bool ZqGraphicSeries::SaveLoad(zQDataStream& stream, bool save) {
  if (save) {
    std::lock_guard<std::mutex> lock(mutex_);
    GraphicSeriesHeader header;
    header.name = name_;
    header.pointCount = total_;
    uchar bytes[GraphicSeriesHeader::kSize];
    GraphicSeriesHeader::Encode(header, bytes);
    stream.writeRawData(reinterpret_cast<const char*>(bytes), GraphicSeriesHeader::kSize);
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    // Exactly the stored blocks, so that the point count written above holds
    // even when the file has grown beyond them.
    for (int b = 0; b < blocks_.size(); ++b) {
      if (!file_.seek(qint64(b) * kBlockBytes) || file_.read(block.data(), kBlockBytes) != kBlockBytes)
        block.fill(0);
      stream.writeRawData(block.constData(), kBlockBytes);
    }
    for (qint64 i = 0; i < buffered_; ++i) {
      GraphicPoint::Encode(buffer_[i], bytes);
      stream.writeRawData(reinterpret_cast<const char*>(bytes), GraphicPoint::kSize);
    }
    return stream.status() == QDataStream::Ok;
  }
  uchar headerBytes[GraphicSeriesHeader::kSize];
  if (stream.readRawData(reinterpret_cast<char*>(headerBytes), GraphicSeriesHeader::kSize) !=
      GraphicSeriesHeader::kSize)
    return false;
  const GraphicSeriesHeader header = GraphicSeriesHeader::Decode(headerBytes);
  SetName(header.name);
  QByteArray chunk(kBlockBytes, Qt::Uninitialized);
  quint64 left = header.pointCount;
  while (left > 0) {
    const int points = int(qMin<quint64>(left, kBlockPoints));
    const int bytes = points * GraphicPoint::kSize;
    if (stream.readRawData(chunk.data(), bytes) != bytes) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < points; ++i)
      AppendLocked(
          GraphicPoint::Decode(reinterpret_cast<const uchar*>(chunk.constData()) + i * GraphicPoint::kSize));
    left -= quint64(points);
  }
  return true;
}
