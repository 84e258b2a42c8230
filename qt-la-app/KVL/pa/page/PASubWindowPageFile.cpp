#include "pa/page/PASubWindow.h"

#include <QMutexLocker>

#include "core/lists/zQListFileExt.h"
#include "core/pagefile/zQDataStream.h"
#include "pa/PAReportRecord.h"
#include "pages/PageHost.h"

// The page body in its first form: the protocol context and the two report
// lists, until the body takes its full layout.
namespace {

// Body layout (inside the page file's compressed blocks):
//   qint64 20190319              body marker
//   QByteArray protocol context  (at most kMaxContext bytes)
//   for each of the two lists: qint32 row count, then per row the row's
//   byte image (PAReportRecord::WriteImage) as a QByteArray
// Bodies marked 20190318 hold each row as a QStringList of cell texts.
constexpr qint64 kBodyMarker = 20190319;
constexpr qint64 kTextBodyMarker = 20190318;
constexpr int kMaxContext = 40960;
constexpr qint32 kMaxRows = 50000000;
constexpr int kMaxRowImage = 1 << 24;

bool StreamOk(const zQDataStream* s) { return s->status() == QDataStream::Ok; }

}  // namespace

bool PASubWindow::SaveToStream(zQDataStream* stream, bool, bool, int start, int end,
                               std::atomic<bool>* forceStop) {
  if (forceStop && *forceStop) return false;
  return WriteBody(stream, true, start, end);
}

bool PASubWindow::SaveSettingsToStream(zQDataStream* stream) { return WriteBody(stream, false, -1, -1); }

bool PASubWindow::WriteBody(zQDataStream* stream, bool withRecords, int first, int last) {
  if (!stream) return false;
  *stream << kBodyMarker << ProtocolContext.left(kMaxContext);
  PageHost* host = Host();
  for (int t = 0; t < 2; ++t) {
    zQListFileExt<PAReportRecord>* list = reportList_[t];
    qint64 from = 0, to = withRecords ? list->count() : 0;
    // A range names records 1-based, both ends included.
    if (withRecords && first >= 1 && last >= first) {
      from = qMin<qint64>(first - 1, to);
      to = qMin<qint64>(last, to);
    }
    const qint64 rows = to - from;
    *stream << qint32(rows);
    QByteArray image;
    for (qint64 i = 0; i < rows; ++i) {
      if (CancelLoad) return false;
      image.clear();
      list->constAt(from + i).WriteImage(image);
      *stream << image;
      if (host && (i & 1023) == 0) host->SetFileJobProgress(int(i * 10000 / rows));
    }
  }
  return StreamOk(stream);
}

bool PASubWindow::LoadFromStream(zQDataStream* stream, int) {
  if (!stream) return false;
  qint64 marker = 0;
  QByteArray context;
  *stream >> marker >> context;
  if (!StreamOk(stream) || (marker != kBodyMarker && marker != kTextBodyMarker) ||
      context.size() > kMaxContext)
    return false;
  QList<PAReportRecord> lists[2];
  for (int t = 0; t < 2; ++t) {
    qint32 rows = 0;
    *stream >> rows;
    if (!StreamOk(stream) || rows < 0 || rows > kMaxRows) return false;
    for (qint32 i = 0; i < rows; ++i) {
      if (CancelLoad) return false;
      PAReportRecord row;
      if (marker == kTextBodyMarker) {
        QVariant cells;
        *stream >> cells;
        if (!StreamOk(stream) || cells.type() != QVariant::StringList) return false;
        const QStringList texts = cells.toStringList();
        row.timeStamp = PAReportRecord::kNoTime;
        for (int c = 0; c < texts.size() && c < PAReportRecord::kCellCount; ++c) row.cells[c] = texts.at(c);
      } else {
        QByteArray image;
        *stream >> image;
        if (!StreamOk(stream) || image.size() > kMaxRowImage ||
            row.ReadImage(image.constData(), image.size()) < 0)
          return false;
      }
      row.listId = quint8(t);
      lists[t].append(row);
    }
  }
  ProtocolContext = context;
  for (int t = 0; t < 2; ++t) {
    QMutexLocker lock(&listMutex_[t]);
    reportList_[t]->Clear();
    for (const PAReportRecord& row : lists[t]) reportList_[t]->append(row);
  }
  loaded_ = true;
  return true;
}
