#include "pa/page/PASubWindow.h"

#include <QMutexLocker>

#include <algorithm>

#include "core/lists/zQListFileExt.h"
#include "core/pagefile/zQDataStream.h"
#include "pa/PAReportRecord.h"
#include "pa/records/PABookmark.h"
#include "pages/PageHost.h"

// The page body in its first form: the protocol context and the two report
// lists, until the body takes its full layout.
namespace {

// Body layout (inside the page file's compressed blocks):
//   qint64 20190319              body marker
//   QByteArray protocol context  (at most kMaxContext bytes)
//   for each of the two lists: qint32 row count, then per row the row's
//   byte image (PAReportRecord::WriteImage) as a QByteArray
//   for each of the two lists: qint32 bookmark count, then per bookmark
//   qint32 size, line, reserved, value and its text as a QString; lines
//   count from the first saved row
// Bodies marked 20190319 end after the lists, bodies marked 20190318 hold
// each row as a QStringList of cell texts.
constexpr qint64 kBodyMarker = 20190320;
constexpr qint64 kPlainBodyMarker = 20190319;
constexpr qint64 kTextBodyMarker = 20190318;
constexpr int kMaxContext = 40960;
constexpr qint32 kMaxRows = 50000000;
constexpr int kMaxRowImage = 1 << 24;
constexpr qint32 kMaxBookmarks = PASubWindow::kBookmarkLimit;

bool StreamOk(const zQDataStream* s) { return s->status() == QDataStream::Ok; }

int IndexOfBookmark(const QList<PABookmark*>& list, int line) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i]->iLine == line) return i;
  return -1;
}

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
  qint64 saved[2][2] = {};
  for (int t = 0; t < 2; ++t) {
    zQListFileExt<PAReportRecord>* list = reportList_[t];
    qint64 from = 0, to = withRecords ? list->count() : 0;
    // A range names records 1-based, both ends included.
    if (withRecords && first >= 1 && last >= first) {
      from = qMin<qint64>(first - 1, to);
      to = qMin<qint64>(last, to);
    }
    const qint64 rows = to - from;
    saved[t][0] = from;
    saved[t][1] = rows;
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
  // Bookmarks name saved rows: those outside a saved range are left out.
  for (int t = 0; t < 2; ++t) {
    QList<const PABookmark*> kept;
    for (const PABookmark* mark : bookmarks_[t])
      if (mark->iLine >= saved[t][0] && mark->iLine - saved[t][0] < saved[t][1]) kept.append(mark);
    *stream << qint32(kept.size());
    for (const PABookmark* mark : kept)
      *stream << mark->iSize << qint32(mark->iLine - saved[t][0]) << mark->iReserved << mark->iValue
              << QString::fromLatin1(mark->szText);
  }
  return StreamOk(stream);
}

bool PASubWindow::LoadFromStream(zQDataStream* stream, int) {
  if (!stream) return false;
  qint64 marker = 0;
  QByteArray context;
  *stream >> marker >> context;
  if (!StreamOk(stream) ||
      (marker != kBodyMarker && marker != kPlainBodyMarker && marker != kTextBodyMarker) ||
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
  QList<PABookmark> marks[2];
  for (int t = 0; marker == kBodyMarker && t < 2; ++t) {
    qint32 count = 0;
    *stream >> count;
    if (!StreamOk(stream) || count < 0 || count > kMaxBookmarks) return false;
    for (qint32 i = 0; i < count; ++i) {
      PABookmark mark;
      QString text;
      *stream >> mark.iSize >> mark.iLine >> mark.iReserved >> mark.iValue >> text;
      if (!StreamOk(stream)) return false;
      // A bookmark of a row the body does not hold is dropped.
      if (mark.iLine < 0 || mark.iLine >= lists[t].size()) continue;
      mark.Set(mark.iLine, mark.iValue, &text);
      marks[t].append(mark);
    }
  }
  ProtocolContext = context;
  for (int t = 0; t < 2; ++t) {
    QMutexLocker lock(&listMutex_[t]);
    reportList_[t]->Clear();
    for (const PAReportRecord& row : lists[t]) reportList_[t]->append(row);
  }
  ResetBookmarkLists();
  for (int t = 0; t < 2; ++t) {
    for (const PABookmark& mark : marks[t])
      if (IndexOfBookmark(bookmarks_[t], mark.iLine) < 0) bookmarks_[t].append(new PABookmark(mark));
    std::sort(bookmarks_[t].begin(), bookmarks_[t].end(),
              [](const PABookmark* a, const PABookmark* b) { return a->iLine < b->iLine; });
  }
  RefreshBookmarkWindows();
  loaded_ = true;
  return true;
}
