// The page's reaction to its report tables: the current row and its
// detail text, the double click that lines the other table up, and the
// hints over the data cells.

#include "pa/page/PASubWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

namespace {

constexpr int kHintDelayMs = 500;
constexpr int kHintLines = 21;
// The UFS protocol, whose second table is its UniPro view.
constexpr int kUfsProtocol = 2000;

// Last record of the list whose time stamp is not after key (a record at
// (u64)-1 counts as earlier); the record that equals key when the search
// meets one.
qint64 FindByTime(zQListFileExt<PAReportRecord>* list, quint64 key) {
  qint64 low = 0;
  qint64 high = list->count() - 1;
  qint64 found = 0;
  while (low <= high) {
    const qint64 mid = low + (high - low) / 2;
    const quint64 t = list->constAt(mid).timeStamp;
    if (t == key) return mid;
    if (t == ~quint64(0) || t < key) {
      found = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return found;
}

}  // namespace

void PASubWindow::ConnectTableSelection(int table) {
  const int t = table & 1;
  QItemSelectionModel* selection = TableView(t)->selectionModel();
  if (!selection) return;
  if (t == 0)
    connect(selection, &QItemSelectionModel::currentChanged, this, &PASubWindow::on_TableViewcurrentChanged,
            Qt::UniqueConnection);
  else
    connect(selection, &QItemSelectionModel::currentChanged, this, &PASubWindow::on_TableView2currentChanged,
            Qt::UniqueConnection);
  if (!hintTimer_[t]) {
    // Hovering a row without a button pressed starts its hint.
    TableView(t)->setMouseTracking(true);
    hintTimer_[t] = new QTimer(this);
    hintTimer_[t]->setSingleShot(true);
    if (t == 0) {
      connect(hintTimer_[t], &QTimer::timeout, this, &PASubWindow::on_TableViewHintTimer);
      connect(TableView(t), &QTableView::doubleClicked, this, &PASubWindow::TableViewDBClicked);
      connect(TableView(t), &QTableView::entered, this, &PASubWindow::on_tableView_entered);
    } else {
      connect(hintTimer_[t], &QTimer::timeout, this, &PASubWindow::on_TableView2HintTimer);
      connect(TableView(t), &QTableView::doubleClicked, this, &PASubWindow::TableView2DBClicked);
      connect(TableView(t), &QTableView::entered, this, &PASubWindow::on_tableView_2_entered);
    }
  }
}

void PASubWindow::on_TableViewcurrentChanged(const QModelIndex& currentIdx, const QModelIndex&) {
  CurrentChanged(0, currentIdx);
}

void PASubWindow::on_TableView2currentChanged(const QModelIndex& currentIdx, const QModelIndex&) {
  CurrentChanged(1, currentIdx);
}

void PASubWindow::CurrentChanged(int table, const QModelIndex& current) {
  if (navigating_ || reportList_[singleTable_ ? 0 : table]->count() == 0) return;
  const bool switched = CurrentTable() != table;
  SetCurrentTable(table);
  OnCurrentRowChanged(current, switched);
}

void PASubWindow::OnCurrentRowChanged(const QModelIndex& index, bool tableSwitched) {
  Q_UNUSED(tableSwitched);
  const int t = CurrentTable();
  followLatest_[t] = false;
  QTableView* view = TableView(t);
  if (!index.isValid() || !view->model()) return;
  const int column = context_ && context_->IsReady() ? context_->FirstDataColumn(t) : 0;
  const QString detail = view->model()->index(index.row(), column).data(PADataModel::kDetailRole).toString();
  ui_->detialEdit->setHtml(detail);
  ui_->detailEdit2->setHtml(detail);
  if (view->currentIndex().row() != index.row()) view->selectRow(index.row());
}

void PASubWindow::TableViewDBClicked(const QModelIndex& index) { TableViewDBClicked_Proc(index, 0); }

void PASubWindow::TableView2DBClicked(const QModelIndex& index) { TableViewDBClicked_Proc(index, 1); }

void PASubWindow::TableViewDBClicked_Proc(const QModelIndex& qModelIndex, int iRptIdx) {
  const int t = iRptIdx & 1;
  followLatest_[CurrentTable()] = false;
  if (singleTable_ || tableCount_ != 2 || !qModelIndex.isValid()) return;
  const int other = 1 - t;
  const int record = filterModel_[t]->ShownToSourceRow(qModelIndex.row());
  qint64 target = 0;
  {
    QMutexLocker lockOther(&listMutex_[other]);
    if (reportList_[other]->count() == 0) return;
    quint64 key = 0;
    {
      QMutexLocker lockOwn(&listMutex_[t]);
      if (record < 0 || record >= reportList_[t]->count()) return;
      key = reportList_[t]->constAt(record).timeStamp;
    }
    target = FindByTime(reportList_[other], key);
  }
  if (int(ProtocolId) == kUfsProtocol && CurrentTable() == 1) {
    // UniPro: the matching table-0 record is the one after, unless the
    // found one is itself one of the frame kinds 74..77.
    QMutexLocker lock(&listMutex_[0]);
    const auto kindOf = [&](int cell) {
      if (target >= reportList_[0]->count()) return -1;
      return int(reportList_[0]->constAt(target).cells[cell].toLongLong() & 0xFF);
    };
    const auto isFrame = [](int k) { return k >= 74 && k <= 77; };
    if (!isFrame(kindOf(0)) && !isFrame(kindOf(1))) ++target;
  }
  const int shown = filterModel_[other]->SourceToShownRow(int(target));
  if (shown < 0) return;
  const int was = currentTable_;
  navigating_ = true;
  currentTable_ = other;
  onGotoRec(shown, -1);
  navigating_ = false;
  currentTable_ = was;
}

void PASubWindow::on_tableView_entered(const QModelIndex& index) { OnTableEntered(index, 0); }

void PASubWindow::on_tableView_2_entered(const QModelIndex& index) { OnTableEntered(index, 1); }

void PASubWindow::OnTableEntered(const QModelIndex& index, int table) {
  const int t = table & 1;
  if (!isActiveWindow()) return;
  if (index.row() != lastHovered_[t].row()) {
    if (hintTimer_[t]) hintTimer_[t]->start(kHintDelayMs);
    QToolTip::hideText();
  }
  lastHovered_[t] = index;
}

void PASubWindow::on_TableViewHintTimer() { ShowRowHint(0); }

void PASubWindow::on_TableView2HintTimer() { ShowRowHint(1); }

QString PASubWindow::RowHintText(int table, const QModelIndex& index) const {
  const int t = table & 1;
  PAFilterModel* filter = filterModel_[t];
  if (!index.isValid() || index.row() == 0 || filter->rowCount() == 0 || index.model() != filter)
    return QString();
  if (index.row() >= filter->rowCount()) return QString();
  const QString title = filter->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
  if (title != QLatin1String("Data") && title != QLatin1String("Data(h)")) return QString();
  const int column = context_ && context_->IsReady() ? context_->FirstDataColumn(t) : 0;
  QString text = filter->index(index.row(), column).data(PADataModel::kDetailRole).toString();
  int at = -1;
  for (int n = 0; n < kHintLines; ++n) {
    at = text.indexOf(QLatin1Char('\n'), at + 1);
    if (at < 0) break;
  }
  if (at >= 0) text = text.left(at) + QStringLiteral("\n...");
  return text;
}

void PASubWindow::ShowRowHint(int table) {
  const int t = table & 1;
  if (hintTimer_[t]) hintTimer_[t]->stop();
  if (!isActiveWindow()) return;
  const QString text = RowHintText(t, lastHovered_[t]);
  if (text.isEmpty()) return;
  QFont font(QStringLiteral("Courier"), 10);
  QToolTip::setFont(font);
  QToolTip::showText(QCursor::pos(), text, TableView(t));
}

void PASubWindow::doCopyAction() { CopyCurrentRow(); }

void PASubWindow::CopyCurrentRow() {
  const int t = CurrentTable();
  QTableView* view = TableView(t);
  const QModelIndex current = view->currentIndex();
  if (reportList_[t]->count() == 0 || !current.isValid() || !view->model()) return;
  const int columns =
      context_ && context_->IsReady() ? context_->ColumnCount(t) : view->model()->columnCount();
  QString text;
  for (int c = 0; c < columns; ++c)
    text += view->model()->index(current.row(), c).data(Qt::DisplayRole).toString() + QStringLiteral(", ");
  QGuiApplication::clipboard()->setText(text);
}

void PASubWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_C) CopyCurrentRow();
  VirtualSubWindow::keyPressEvent(event);
}
