#include "pa/page/PASubWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "ZqLARunCodes.h"
#include "core/pagefile/zQDataStream.h"
#include "device/DeviceApi.h"
#include "pages/PageHost.h"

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

PASubWindow::PASubWindow(QWidget* parent, int kind) : VirtualSubWindow(kind, parent) {
  ProtocolId = kind == KindPa ? 600 : 0;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  info_ = new QLabel(this);
  info_->setObjectName("lbPageInfo");
  info_->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(info_);
  model_ = new QStandardItemModel(0, 4, this);
  model_->setHorizontalHeaderLabels({tr("#"), tr("Time"), tr("Event"), tr("Data")});
  table_ = new QTableView(this);
  table_->setObjectName("tvReport");
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_, 1);
  RefreshView();
}

QString PASubWindow::IconPath() const { return QStringLiteral(":/icon/res/XRN_AP.png"); }

bool PASubWindow::InitPage() {
  if (NeverStored && MainRecordCount() == 0) {
    // A new page starts with the idle record of its bus.
    AddRecord(0, {QStringLiteral("1"), QStringLiteral("0 ns"), tr("Bus idle"), QString()});
    modified_ = true;
  }
  ScheduleRefresh();
  return true;
}

bool PASubWindow::EndFileLoad() {
  const bool took = loaded_;
  loaded_ = false;
  ScheduleRefresh();
  return took || VirtualSubWindow::EndFileLoad();
}

bool PASubWindow::IsPaSupported() {
  int32_t value = 0;
  if (SlotNumber[0] >= kNoSlot) return false;
  DeviceApi::paGetInfo(SlotNumber[0], zqlarun::kInfoMainListCount, &value);
  return value > 0;
}

bool PASubWindow::SelectProtocol(QByteArray* context, quint32 protocolId) {
  if (protocolId == 0) return false;
  ProtocolId = protocolId;
  if (context && context->isEmpty()) *context = QByteArray(16, '\0');
  return true;
}

void PASubWindow::SetModel() { table_->setModel(model_); }

void PASubWindow::BreakBackgroundThread() {}

bool PASubWindow::CheckPageSupported(QString* title, QString* text) {
  if (IsPaSupported()) return true;
  const int model = QueryModelId(this, 0);
  if (model >= 500 && model <= 554) {
    *title = tr("LA-pod not detected");
    *text = tr("Please connect the LA-pod in order to run the Protocol Analyzer feature") + "!";
  } else if (model == 600 || model == 601) {
    *title = tr("Probe not detected");
    *text = tr("Please connect PX or LA Pod in order to run the Protocol Analyzer feature") + "!";
  } else {
    *title = tr("Feature Not Supported!");
    *text = tr("Protocol Analyzer mode is currently NOT supported in this product model!");
  }
  return false;
}

bool PASubWindow::InitProtocolBus(bool fromFile) {
  if (!SelectProtocol(&ProtocolContext, ProtocolId)) return false;
  if (!fromFile) SetModel();
  return true;
}

int PASubWindow::SaveRangeRecordCount() const { return qMax(MainRecordCount(), SecondRecordCount()); }

void PASubWindow::ReapplyFilterSettings() {}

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

void PASubWindow::ScheduleRefresh() {
  // Stores, loads and swaps run on a file job's worker thread while the
  // view may paint: the view is only refreshed from the GUI thread, which
  // does so again once the job is over (EndFileLoad).
  if (QThread::currentThread() != thread()) return;
  RefreshView();
}

void PASubWindow::RefreshView() {
  QList<QStringList> rows;
  {
    QMutexLocker lock(&dataLock_);
    rows = records_[0];
  }
  model_->removeRows(0, model_->rowCount());
  for (int i = 0; i < rows.size() && i < 10000; ++i) {
    QList<QStandardItem*> items;
    for (const QString& cell : rows.at(i)) items.append(new QStandardItem(cell));
    model_->appendRow(items);
  }
  table_->setModel(model_);
  const QString kind = PageKind == KindPx ? tr("Protocol Ziziderov") : tr("Protocol Analyzer");
  const QString device = SlotNumber[0] < kNoSlot ? tr("device slot %1").arg(SlotNumber[0]) : tr("no device");
  info_->setText(
      tr("%1  |  protocol %2  |  %3  |  %4 records").arg(kind).arg(ProtocolId).arg(device).arg(rows.size()));
}
