#include "pa/page/PASubWindow.h"

#include <QMutexLocker>

#include "core/pagefile/zQDataStream.h"
#include "pages/PageHost.h"

// The page body in its first form: the protocol context and the two record
// lists as text rows, until the body takes the report lists themselves.
namespace {

// Body layout (inside the page file's compressed blocks):
//   qint64 20190318              body marker
//   QByteArray protocol context  (at most kMaxContext bytes)
//   for each of the two lists: qint32 row count, then per row a QStringList
//   (as a QVariant)
constexpr qint64 kBodyMarker = 20190318;
constexpr int kMaxContext = 40960;
constexpr qint32 kMaxRows = 50000000;

bool StreamOk(const zQDataStream* s) { return s->status() == QDataStream::Ok; }

}  // namespace

int PASubWindow::MainRecordCount() const {
  QMutexLocker lock(&dataLock_);
  return records_[0].size();
}

int PASubWindow::SecondRecordCount() const {
  QMutexLocker lock(&dataLock_);
  return records_[1].size();
}

void PASubWindow::AddRecord(int list, const QStringList& cells) {
  QMutexLocker lock(&dataLock_);
  records_[list == 1 ? 1 : 0].append(cells);
}

bool PASubWindow::SaveToStream(zQDataStream* stream, bool, bool, int start, int end,
                               std::atomic<bool>* forceStop) {
  if (forceStop && *forceStop) return false;
  return WriteBody(stream, true, start, end);
}

bool PASubWindow::SaveSettingsToStream(zQDataStream* stream) { return WriteBody(stream, false, -1, -1); }

bool PASubWindow::WriteBody(zQDataStream* stream, bool withRecords, int first, int last) {
  if (!stream) return false;
  QList<QStringList> lists[2];
  if (withRecords) {
    QMutexLocker lock(&dataLock_);
    lists[0] = records_[0];
    lists[1] = records_[1];
  }
  // A range names records 1-based, both ends included.
  if (withRecords && first >= 1 && last >= first) {
    for (auto& list : lists) list = list.mid(first - 1, last - first + 1);
  }
  *stream << kBodyMarker << ProtocolContext.left(kMaxContext);
  PageHost* host = Host();
  for (const auto& list : lists) {
    *stream << qint32(list.size());
    for (int i = 0; i < list.size(); ++i) {
      if (CancelLoad) return false;
      *stream << QVariant(list.at(i));
      if (host && (i & 1023) == 0) host->SetFileJobProgress(int(qint64(i) * 10000 / list.size()));
    }
  }
  return StreamOk(stream);
}

bool PASubWindow::LoadFromStream(zQDataStream* stream, int) {
  if (!stream) return false;
  qint64 marker = 0;
  QByteArray context;
  *stream >> marker >> context;
  if (!StreamOk(stream) || marker != kBodyMarker || context.size() > kMaxContext) return false;
  QList<QStringList> lists[2];
  for (auto& list : lists) {
    qint32 rows = 0;
    *stream >> rows;
    if (!StreamOk(stream) || rows < 0 || rows > kMaxRows) return false;
    for (qint32 i = 0; i < rows; ++i) {
      if (CancelLoad) return false;
      QVariant row;
      *stream >> row;
      if (!StreamOk(stream) || row.type() != QVariant::StringList) return false;
      list.append(row.toStringList());
    }
  }
  ProtocolContext = context;
  {
    QMutexLocker lock(&dataLock_);
    records_[0] = lists[0];
    records_[1] = lists[1];
  }
  loaded_ = true;
  return true;
}
