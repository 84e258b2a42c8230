// Bookmarks and navigation of the protocol-analyzer page: the per-table
// bookmark lists, the operations the tables' context menus and the result
// windows ask for, and moving a table to a row.

#include "pa/page/PASubWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/page/cRecTableView.h"
#include "pa/page/cRecordList.h"
#include "pa/records/PABookmark.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

namespace {

constexpr int kFilterBytes = 32768;
constexpr int kFilterEnableByte = 4;
// A record index the caller passes in place of a result row.
constexpr int kRecordKind = 5;

void SortByLine(QList<PABookmark*>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const PABookmark* a, const PABookmark* b) { return a->iLine < b->iLine; });
}

int IndexOfLine(const QList<PABookmark*>& list, int line) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i]->iLine == line) return i;
  return -1;
}

// Removes (and frees) the entry of that line; false when there is none.
bool RemoveLine(QList<PABookmark*>& list, int line) {
  const int at = IndexOfLine(list, line);
  if (at < 0) return false;
  delete list.takeAt(at);
  return true;
}

}  // namespace

bool PASubWindow::IsTableFilterEnabled(int table) {
  if (!context_ || !context_->IsReady()) return false;
  QByteArray blob(kFilterBytes, '\0');
  const int size = qMin(context_->GetFilterData(blob.data(), kFilterBytes, table), kFilterBytes);
  return size > kFilterEnableByte && blob.at(kFilterEnableByte) != 0;
}

bool PASubWindow::IsFilterEnabled() { return IsTableFilterEnabled(CurrentTable()); }

void PASubWindow::ConnectBookmarkActions(int table) {
  const int t = table & 1;
  // The actions act on the table whose menu opened: that table is the
  // current one once the user clicked into it.
  connect(copyAction_[t], &QAction::triggered, this, [this, t] {
    SetCurrentTable(t);
    doCopyAction();
  });
  connect(bookmarkActions_[t][0], &QAction::triggered, this, [this, t] {
    SetCurrentTable(t);
    doLineAddBMK();
  });
  connect(bookmarkActions_[t][1], &QAction::triggered, this, [this, t] {
    SetCurrentTable(t);
    doLineDelBMK();
  });
  connect(bookmarkActions_[t][2], &QAction::triggered, this, [this, t] {
    SetCurrentTable(t);
    doLineDelAllBMK();
  });
  // The shown list follows the filter once the hide worker has decided
  // every row.
  connect(
      filterModel_[t], &PAFilterModel::sig_Finished, this,
      [this, t] {
        if (CurrentTable() == t) RebuildShownBookmarks();
      },
      Qt::QueuedConnection);
}

void PASubWindow::ConnectResultWindow(cRecordList* window) {
  connect(window, &cRecordList::sigBMKOper, this, &PASubWindow::onBMKOper);
  connect(window, &cRecordList::sigIsBookmark, this, &PASubWindow::onIsBookmark);
  connect(window, &cRecordList::sigQueryDisplayData, this, &PASubWindow::onQueryDisplayData);
  connect(window, &cRecordList::sigGotoRecord, this,
          [this](const QModelIndex& index, int kind, int id) { onGotoRecord(index, kind, id, true); });
}

QModelIndex PASubWindow::ResultIndex(int kind, int id, int row) const {
  if (kind < 0 || kind >= kResultKinds) return QModelIndex();
  const cRecordList* window = nullptr;
  for (const cRecordList* w : resultWindows_[kind])
    if (w->Id() == id) window = w;
  if (!window) window = resultWindows_[kind].value(0);
  if (!window || !window->TableView()) return QModelIndex();
  return window->TableView()->model()->index(row, 0);
}

int PASubWindow::QueryRecordIndex(const QModelIndex& index, int kind, int table) {
  const int t = table & 1;
  const int row = index.row();
  if (kind < 0 || kind >= kResultKinds || resultWindows_[kind].isEmpty() || row < 0) return 0;
  switch (kind) {
    case 3: {
      const QList<PABookmark*>& list = *bookmarksInUse_[t];
      return row < list.size() ? list[row]->iLine : 0;
    }
    default:
      // The page keeps no search worker, trigger rows or statistics hit
      // list that a row could map through yet.
      return 0;
  }
}

int PASubWindow::onGotoRecord(const QModelIndex& index, int iType, int iID) {
  return onGotoRecord(index, iType, iID, true);
}

int PASubWindow::onGotoRecord(const QModelIndex& index, int iType, int iID, bool fDoit) {
  if (iType < 0 || iType >= kResultKinds || resultWindows_[iType].isEmpty()) return 0;
  int table = iID & 1;
  if (singleTable_)
    table = CurrentTable();
  else if (table != CurrentTable())
    SetCurrentTable(table);
  const int record = QueryRecordIndex(index, iType, table);
  if (record < 0 || record >= int(reportList_[singleTable_ ? 0 : table]->count()) || !fDoit) return record;
  const int shown = filterModel_[table]->SourceToShownRow(record);
  if (shown < 0) return shown;
  ToBottom(false);
  onGotoRec(shown, table);
  return shown;
}

void PASubWindow::onIsBookmark(bool& fBMKState, const QModelIndex& index, int iType, int iID) {
  if (iType < 0 || iType >= kResultKinds || resultWindows_[iType].isEmpty()) return;
  const int t = iID & 1;
  const int record = QueryRecordIndex(index, iType, t);
  fBMKState = IndexOfLine(*bookmarksInUse_[t], record) >= 0;
}

void PASubWindow::onQueryDisplayData(QVariant& out, const QModelIndex& iSrcIdx, int iType, int iID) {
  if (iType < 0 || iType >= kResultKinds || resultWindows_[iType].isEmpty() || !iSrcIdx.isValid()) return;
  const int t = singleTable_ ? 0 : (iID & 1);
  const int record = QueryRecordIndex(iSrcIdx, iType, t);
  if (iSrcIdx.column() == 0) {
    // The line number is the row the table shows the record in; 0 for a
    // record the filter hides.
    out = QString::number(filterModel_[t]->SourceToShownRow(record) + 1);
    return;
  }
  PADataModel* model = dataModel_[t];
  if (record < 0 || record >= model->rowCount()) return;
  out = model->index(record, iSrcIdx.column() - 1).data(Qt::DisplayRole);
}

void PASubWindow::onBMKOper(int iOper, int iType, int iLine, int iID) {
  const int t = iID & 1;
  QList<PABookmark*>& full = bookmarks_[t];
  QList<PABookmark*>& shown = shownBookmarks_[t];
  QList<PABookmark*>& inUse = *bookmarksInUse_[t];
  const auto room = [&] { return full.size() + shown.size() < kBookmarkLimit; };
  const auto add = [&](int record) {
    if (IndexOfLine(inUse, record) >= 0 || !room()) return;
    // Without a filter the list in use is the full list: the bookmark goes
    // in once.
    if (&inUse != &full && IsFilterEnabled()) {
      auto* copy = new PABookmark;
      copy->Set(record, 0);
      full.append(copy);
      SortByLine(full);
    }
    auto* mark = new PABookmark;
    mark->Set(record, 0);
    inUse.append(mark);
    SortByLine(inUse);
  };
  switch (iOper) {
    case 0:
    case 1: {
      // Making the table current is part of asking for the record.
      const int r =
          iType == kRecordKind ? iLine : onGotoRecord(ResultIndex(iType, iID, iLine), iType, iID, false);
      if (r < 0) break;
      if (iOper == 0) {
        add(r);
      } else if (RemoveLine(inUse, r) && &inUse != &full && IsFilterEnabled()) {
        RemoveLine(full, r);
      }
      break;
    }
    case 2: {
      for (int i = 0; i < iLine && room(); ++i) add(QueryRecordIndex(ResultIndex(iType, iID, i), iType, t));
      break;
    }
    case 3:
      if (&inUse != &full && IsFilterEnabled()) {
        // Only the bookmarks the filter shows go; hidden ones stay.
        for (const PABookmark* mark : shown) RemoveLine(full, mark->iLine);
        qDeleteAll(shown);
        shown.clear();
      } else {
        qDeleteAll(full);
        full.clear();
      }
      break;
    default:
      break;
  }
  RefreshBookmarkWindows();
}

void PASubWindow::RefreshBookmarkWindows() {
  for (cRecordList* window : resultWindows_[3]) window->SetRowCount(-1);
  for (cRecordList* window : resultWindows_[3]) {
    const int t = window->Id() & 1;
    const int table = singleTable_ ? 0 : t;
    const int rows = reportList_[table]->count() > 0 ? bookmarksInUse_[t]->size() : 0;
    if (window->RowCount() != rows) window->SetRowCount(rows);
  }
  for (int t = 0; t < 2; ++t) {
    if (dataModel_[t]) dataModel_[t]->SetBookmarkList(bookmarksInUse_[singleTable_ ? 0 : t]);
    if (QTableView* view = TableView(t)) view->viewport()->update();
  }
  UpdateBookmarkActions();
}

void PASubWindow::doLineAddBMK() {
  const int t = CurrentTable();
  QTableView* view = TableView(t);
  const int row = view->currentIndex().row();
  if (row < 0) return;
  const int record = view->model() == filterModel_[t] ? filterModel_[t]->ShownToSourceRow(row) : row;
  onBMKOper(0, kRecordKind, record, t);
  UpdateBookmarkActions();
}

void PASubWindow::doLineDelBMK() {
  const int t = CurrentTable();
  QTableView* view = TableView(t);
  const int row = view->currentIndex().row();
  if (row < 0) return;
  const int record = view->model() == filterModel_[t] ? filterModel_[t]->ShownToSourceRow(row) : row;
  onBMKOper(1, kRecordKind, record, t);
  UpdateBookmarkActions();
}

void PASubWindow::doLineDelAllBMK() {
  onBMKOper(3, kRecordKind, 0, CurrentTable());
  UpdateBookmarkActions();
}

void PASubWindow::UpdateBookmarkActions() {
  for (int t = 0; t < 2; ++t) {
    if (bookmarkActions_[t].size() < 3) continue;
    const bool hasRows = reportList_[singleTable_ ? 0 : t]->count() > 0;
    const bool room = bookmarks_[t].size() + shownBookmarks_[t].size() < kBookmarkLimit;
    const bool any = !bookmarksInUse_[t]->isEmpty();
    bookmarkActions_[t][0]->setEnabled(hasRows && room);
    bookmarkActions_[t][1]->setEnabled(hasRows && any);
    bookmarkActions_[t][2]->setEnabled(hasRows && any);
    copyAction_[t]->setEnabled(hasRows);
    for (const auto& windows : resultWindows_)
      for (cRecordList* window : windows) {
        if ((window->Id() & 1) != t) continue;
        window->EnableAddBookmark(room);
        window->EnableBookmarkAll(room);
        window->EnableDeleteBookmark(any);
        window->EnableDeleteAllBookmarks(any);
      }
  }
}

void PASubWindow::RebuildShownBookmarks() {
  if (resultWindows_[3].isEmpty()) return;
  const int t = CurrentTable();
  cRecordList* window = nullptr;
  for (cRecordList* w : resultWindows_[3])
    if ((w->Id() & 1) == t) window = w;
  if (window) window->SetRowCount(0);
  if (IsFilterEnabled()) {
    qDeleteAll(shownBookmarks_[t]);
    shownBookmarks_[t].clear();
    for (const PABookmark* mark : bookmarks_[t])
      if (filterModel_[t]->SourceToShownRow(mark->iLine) >= 0)
        shownBookmarks_[t].append(new PABookmark(*mark));
    bookmarksInUse_[t] = &shownBookmarks_[t];
  } else {
    bookmarksInUse_[t] = &bookmarks_[t];
  }
  if (window && !bookmarksInUse_[t]->isEmpty()) window->SetRowCount(bookmarksInUse_[t]->size());
  dataModel_[t]->SetBookmarkList(bookmarksInUse_[t]);
  if (singleTable_) dataModel_[1]->SetBookmarkList(bookmarksInUse_[0]);
  UpdateBookmarkActions();
}

void PASubWindow::ResetBookmarkLists() {
  // Bookmarks point at rows of the report just flushed.
  for (int t = 0; t < 2; ++t) {
    qDeleteAll(bookmarks_[t]);
    bookmarks_[t].clear();
    qDeleteAll(shownBookmarks_[t]);
    shownBookmarks_[t].clear();
  }
  RefreshBookmarkWindows();
}

void PASubWindow::onGotoRec(int iRec) { onGotoRec(iRec, -1); }

void PASubWindow::onGotoRec(int iRec, int iID) {
  if (iID != -1) SetCurrentTable(iID);
  QTableView* view = TableView(CurrentTable());
  const int row = std::abs(iRec);
  if (!view->model() || row >= view->model()->rowCount()) return;
  QScrollBar* bar = view->verticalScrollBar();
  const int before = bar->value();
  const int y = view->rowViewportPosition(row);
  const int limit =
      view->height() - 2 * view->horizontalScrollBar()->height() - view->horizontalHeader()->height();
  const bool visible = y >= 0 && y <= limit;
  view->selectRow(row);
  if (visible) {
    // Selecting may have scrolled; a row already in sight stays where it is.
    bar->setValue(before);
    return;
  }
  // Scroll positions count rows: the view scrolls one row per step.
  bar->setValue(iRec >= 0 && row > before ? row - bar->pageStep() + 1 : row);
}

void PASubWindow::ToBottom(bool fBottom) {
  const int t = CurrentTable();
  QTableView* view = TableView(t);
  QAbstractItemModel* model = view->model();
  if (!model || model->rowCount() == 0) return;
  const QModelIndex target = model->index(fBottom ? model->rowCount() - 1 : 0, model->columnCount() - 1);
  followLatest_[t] = false;
  view->selectRow(target.row());
  view->scrollTo(target, QAbstractItemView::EnsureVisible);
  view->verticalScrollBar()->setValue(fBottom ? view->verticalScrollBar()->maximum() : 0);
}
