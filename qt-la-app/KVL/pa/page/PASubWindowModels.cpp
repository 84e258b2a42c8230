// Model wiring of a protocol-analyzer page: the two report lists, the
// table models and filter proxies over them, the protocol's decoder engine
// that appends to the lists, the protocol's filter widgets behind the
// filter dock, and the periodic refresh of the tables while rows arrive.
#include "pa/page/PASubWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstring>

#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/capture/PACapture.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/cCommonWidgetChange.h"
#include "pa/framework/cPAFWData.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecordList.h"
#include "pa/records/PABookmark.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

namespace {

constexpr int kReportByteNumberOption = 20;
constexpr int kFilterBytes = 32768;
constexpr int kFilterEnableByte = 4;
constexpr int kSgmii = 0x210041A;
constexpr int kRuntimeWindowId = 256;
constexpr int kLabelBytes = 1024;
constexpr int kDecoderBytes = 16384;
constexpr int kDecoderRecordArea = 8192;
constexpr int kDecoderRecordBytes = 392;
constexpr int kDecoderSlots = 16;
const char* const kCurrentHeader = "QHeaderView { font-weight:bold; color:rgb(0, 0, 220);}";
// Columns a page shows for rows of a protocol whose module is not built.
constexpr int kPlainColumns = 9;

}  // namespace

QTableView* PASubWindow::TableView(int table) const { return table == 1 ? ui_->tableView_2 : ui_->tableView; }

void PASubWindow::CreateReportTables() {
  for (int t = 0; t < 2; ++t) {
    reportList_[t] = new zQListFileExt<PAReportRecord>(MakeWorkTempFileName());
    reportList_[t]->Clear();
    dataModel_[t] = new PADataModel(context_, this, reportList_[t], t);
    filterModel_[t] = new PAFilterModel(this);
    filterModel_[t]->setSourceModel(dataModel_[t]);
    filterModel_[t]->SetSourceList(reportList_[t]);
    QTableView* view = TableView(t);
    view->setModel(filterModel_[t]);
    QScrollBar* bar = view->verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, &PASubWindow::OnScrollBarPress);
    connect(bar, &QScrollBar::sliderReleased, this, &PASubWindow::OnScrollBarRelease);
    connect(bar, &QScrollBar::actionTriggered, this, &PASubWindow::OnScrollBarTriggered);
  }
  connect(ui_->m_FilterApply, &QPushButton::clicked, this, [this] {
    // The widgets write the filter records the hide-items workers read:
    // the workers end first (the apply starts them again).
    for (PAFilterModel* filter : filterModel_)
      if (filter->HasHideWorker()) filter->StopHideWorker();
    emit sig_FilterApplyClick();
  });
  connect(ui_->m_FilterClear, &QPushButton::clicked, this, &PASubWindow::sig_FilterClearClick);
  connect(this, &PASubWindow::sig_UpdateStatistics, this, &PASubWindow::UpdateStatistics);
  connect(this, &PASubWindow::sig_UpdateStatusBar, this, &PASubWindow::UpdateStatusBar);
  connect(ui_->navTreeWidget, &QTreeWidget::itemSelectionChanged, this,
          &PASubWindow::onNavTreeWidget_Changed);
  connect(ui_->statTreeWidget, &QTreeWidget::itemClicked, this, &PASubWindow::on_statTreeWidget_itemClicked);
  SetCurrProtocolFieldInfo();
}

void PASubWindow::AddRecord(int list, const PAReportRecord& row) {
  const int t = list == 1 ? 1 : 0;
  QMutexLocker lock(&listMutex_[t]);
  PAReportRecord copy = row;
  copy.listId = quint8(t);
  reportList_[t]->append(copy);
}

void PASubWindow::AddRecord(int list, const QStringList& cells) {
  PAReportRecord row;
  row.timeStamp = PAReportRecord::kNoTime;
  for (int c = 0; c < cells.size() && c < PAReportRecord::kCellCount; ++c) row.cells[c] = cells.at(c);
  AddRecord(list, row);
}

QStringList PASubWindow::RowTexts(int list, qint64 row) const {
  zQListFileExt<PAReportRecord>* rows = reportList_[list == 1 ? 1 : 0];
  if (row < 0 || row >= rows->count()) return {};
  const PAReportRecord record = rows->constAt(row);
  QStringList out;
  for (int c = 0; c < PAReportRecord::kCellCount; ++c) out.append(record.CellText(c));
  while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

int PASubWindow::MainRecordCount() const { return int(reportList_[0]->count()); }

int PASubWindow::SecondRecordCount() const { return int(reportList_[1]->count()); }

void PASubWindow::SetCurrProtocolFieldInfo() {
  for (int t = 0; t < 2; ++t) {
    const int table = singleTable_ ? 0 : t;
    QStringList titles;
    QList<int> formats;
    const int columns = context_->ColumnCount(table);
    if (columns > 0) {
      for (int c = 0; c < columns; ++c) {
        char title[64] = {};
        context_->ColumnTitleAt(c, title, table);
        titles.append(QString::fromLatin1(title));
        formats.append(context_->ColumnValueFormatAt(c, table));
      }
    } else {
      // A protocol whose module is not built still shows its rows' cells.
      titles.append(tr("Timestamp"));
      formats.append(0);
      for (int c = 1; c < kPlainColumns; ++c) {
        titles.append(QString::number(c));
        formats.append(0);
      }
    }
    dataModel_[t]->SetColumns(titles, formats);
    filterModel_[t]->SetTitles(titles);
  }
}

void PASubWindow::SetModel() {
  for (PADataModel* model : dataModel_) model->Reset();
  // One table shows its list in both views.
  if (dataModel_[1]->ReportList() != reportList_[singleTable_ ? 0 : 1])
    dataModel_[1]->SetReportList(reportList_[singleTable_ ? 0 : 1]);
  // The graph view needs the graph container, which this page does not
  // have: every protocol shows its tables.
  graphMode_ = 0;
  ui_->tableView->show();
  SetCurrProtocolFieldInfo();
  ResetFilterModel();
  ui_->tableView->setModel(filterModel_[0]);
  SetModelConnect();
  UpdatePaActions();
}

void PASubWindow::SetModelConnect() {
  for (int t = 0; t < 2; ++t) {
    const int table = singleTable_ ? 0 : t;
    QTableView* view = TableView(t);
    const int columns = context_->ColumnCount(table);
    for (int c = 0; c < columns; ++c) {
      const int width = context_->ColumnWidthAt(c, table);
      view->setColumnHidden(c, width == 0);
      if (width > 0) view->setColumnWidth(c, width);
    }
  }
  ResetFilterSettings();
  if (capture_ && running_.load()) capture_->SetUiTargets(dataModel_[0], dataModel_[1], nullptr, nullptr);
  if (cPAFWData* engine = context_->GetFWData())
    engine->SetReportLists(&listMutex_[0], &listMutex_[1], reportList_[0], reportList_[1]);
  const int bytes = 8 * (qBound(0, GetEnvSetting(kReportByteNumberOption).toInt(), 3) + 1);
  for (PADataModel* model : dataModel_) model->maxBytesShown = bytes;
  UpdateSearchFieldList();
  context_->SetWaveformTargets(nullptr, nullptr, nullptr, nullptr);
  for (int t = 0; t < 2; ++t) {
    dataModel_[t]->Reset();
    emit dataModel_[t]->UpdateUI();
    QTableView* view = TableView(t);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setMouseTracking(true);
  }
  SetCurrentTable(CurrentTable());
}

void PASubWindow::SetCurrentTable(int table) {
  currentTable_ = singleTable_ ? 0 : (table == 1 ? 1 : 0);
  for (int t = 0; t < 2; ++t)
    TableView(t)->horizontalHeader()->setStyleSheet(t == currentTable_ ? QString::fromLatin1(kCurrentHeader)
                                                                       : QString());
  followLatest_[currentTable_] = false;
  UpdatePaActions();
}

void PASubWindow::SetGraphModelConnect() {
  // Only reached with a graph container, which this page does not make;
  // the filter widget and the runtime window are set up as for the tables.
  ResetFilterSettings();
  UpdateWaveformLabels(false);
  UpdateSearchFieldList();
}

void PASubWindow::ResetFilterModel() {
  for (int t = 0; t < 2; ++t) {
    PAFilterModel* filter = filterModel_[t];
    if (filter->HasHideWorker()) filter->StopHideItems();
    if (filter->sourceModel() != dataModel_[t]) filter->setSourceModel(dataModel_[t]);
    filter->setDynamicSortFilter(false);
    if (!loaded_) TableView(t)->setModel(filter);
    ConnectTableSelection(t);
    filter->SetSourceList(dataModel_[t]->ReportList());
  }
  if (cPAFWData* engine = context_->GetFWData())
    engine->SetReportLists(&listMutex_[0], &listMutex_[1], reportList_[0], reportList_[1]);
}

void PASubWindow::ResetFilterSettings() {
  for (auto signal : {&PASubWindow::sig_FilterApplyClick, &PASubWindow::sig_FilterClearClick,
                      &PASubWindow::sig_FilterApplyOnly, &PASubWindow::sig_FilterUpdate2UI})
    disconnect(this, signal, nullptr, nullptr);
  // The form's own contents stay with the page, hidden.
  QWidget* taken = ui_->saFilterWidget->takeWidget();
  if (taken && taken != filterWidget_[0] && taken != filterWidget_[1]) {
    taken->setParent(frame_);
    taken->hide();
  }
  for (QWidget*& widget : filterWidget_) {
    delete widget;
    widget = nullptr;
  }
  const int slot = SlotNumber[0];
  filterWidget_[0] = context_->CreateFilterWidget(slot, 0);
  filterWidget_[1] = tableCount_ == 2 ? context_->CreateFilterWidget(slot, 1) : nullptr;
  ui_->saFilterWidget->takeWidget();
  if (QWidget* shown = filterWidget_[CurrentTable()]) {
    ui_->saFilterWidget->setWidget(shown);
    ui_->saFilterWidget->setWidgetResizable(context_->IsFilterPanelResizable(slot));
  }
  // An apply lets the widget store its inputs before the page applies; a
  // clear runs the page's clear before the widget resets its inputs.
  bool first = true;
  for (QWidget* widget : filterWidget_) {
    if (!widget) continue;
    connect(this, SIGNAL(sig_FilterApplyClick()), widget, SLOT(FilterApply()));
    if (first) {
      connect(this, &PASubWindow::sig_FilterApplyClick, this, &PASubWindow::OnFilterApply);
      connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnFilterClear);
    }
    connect(this, SIGNAL(sig_FilterClearClick()), widget, SLOT(FilterClear()));
    if (first) {
      connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnNeedRepiant,
              Qt::QueuedConnection);
      connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::On_DataChange);
    }
    connect(this, SIGNAL(sig_FilterApplyOnly()), widget, SLOT(FilterApply()));
    connect(this, SIGNAL(sig_FilterUpdate2UI()), widget, SLOT(FilterUpdate2UI()));
    first = false;
  }
  if (first) {
    // No filter widget: the buttons still run the page's apply and clear.
    connect(this, &PASubWindow::sig_FilterApplyClick, this, &PASubWindow::OnFilterApply);
    connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnFilterClear);
  }

  bool wasVisible = false;
  if (runtimeWidget_) {
    if (auto* w = qobject_cast<QWidget*>(runtimeWidget_)) wasVisible = w->isVisible();
    disconnect(runtimeWidget_, nullptr, this, nullptr);
    delete runtimeWidget_;
    runtimeWidget_ = nullptr;
  }
  for (QAction* action : ui_->toolBar->actions())
    if (action->data().toInt() == kRuntimeWindowId) delete action;
  runtimeWidget_ = context_->OpenDisplayDlg(slot, this, 1);
  if (!runtimeWidget_) return;
  ConnectRuntimeWidget();
  if (wasVisible)
    if (auto* w = qobject_cast<QWidget*>(runtimeWidget_)) w->show();
}

void PASubWindow::ConnectRuntimeWidget() {
  connect(runtimeWidget_, SIGNAL(sig_SettingChanged()), this, SLOT(onRuntimeWidgetSettingChanged()));
  connect(runtimeWidget_, SIGNAL(sig_MoveReportFocusRow(int)), this,
          SLOT(onRuntimeWidgetUpdateFocusRow(int)));
  auto* window = qobject_cast<QWidget*>(runtimeWidget_);
  QAction* action = ui_->toolBar->addAction(window ? window->windowIcon() : QIcon(),
                                            window ? window->windowTitle() : QString());
  action->setData(kRuntimeWindowId);
  action->setObjectName("actionRuntimeWindow");
  connect(action, &QAction::triggered, this, [this] { on_ShowExtraRuntimeWnd(kRuntimeWindowId); });
}

void PASubWindow::onRuntimeWidgetSettingChanged() { SetModified(true); }

void PASubWindow::onRuntimeWidgetUpdateFocusRow(int row) {
  QTableView* view = TableView(CurrentTable());
  if (!view->model() || row < 0 || row >= view->model()->rowCount()) return;
  view->selectRow(row);
}

QByteArray PASubWindow::StoredFilter(int table) const {
  QByteArray blob(kFilterBytes, '\0');
  const int size = store_ ? store_->GetFilter(int(ProtocolId), blob.data(), table) : 0;
  blob.resize(qMax(0, size));
  return blob;
}

bool PASubWindow::StoreCurrentFilter() {
  if (!store_) return true;
  const int table = CurrentTable();
  QByteArray blob(kFilterBytes, '\0');
  const int size = context_->GetFilterData(blob.data(), kFilterBytes, table);
  if (size > 0) store_->SaveFilter(int(ProtocolId), blob.constData(), qMin(size, kFilterBytes), table);
  return true;
}

void PASubWindow::ClearStoredFilterEnable() {
  const int table = CurrentTable();
  QByteArray blob(kFilterBytes, '\0');
  const int size = qMin(context_->GetFilterData(blob.data(), kFilterBytes, table), kFilterBytes);
  if (size <= kFilterEnableByte) return;
  blob[kFilterEnableByte] = 0;
  if (store_) store_->SaveFilter(int(ProtocolId), blob.constData(), size, table);
  context_->SetFilterData(blob.constData(), table);
}

bool PASubWindow::AnyFilterEnabled() {
  for (int t = 0; t < (singleTable_ ? 1 : tableCount_); ++t) {
    QByteArray blob(kFilterBytes, '\0');
    const int size = qMin(context_->GetFilterData(blob.data(), kFilterBytes, t), kFilterBytes);
    if (size > kFilterEnableByte && blob.at(kFilterEnableByte) != 0) return true;
  }
  return false;
}

void PASubWindow::UseShownBookmarkList(int table) {
  const int t = table == 1 ? 1 : 0;
  qDeleteAll(shownBookmarks_[t]);
  shownBookmarks_[t].clear();
  bookmarksInUse_[t] = &shownBookmarks_[t];
  dataModel_[t]->SetBookmarkList(&shownBookmarks_[t]);
}

void PASubWindow::ResetResultWindowRows(int kind) {
  for (int k = 0; k < kResultKinds; ++k) {
    if (kind != -2 && kind != k) continue;
    for (cRecordList* window : resultWindows_[k]) window->SetRowCount(-1);
  }
}

void PASubWindow::OnFilterApply() {
  StoreCurrentFilter();
  UseShownBookmarkList(0);
  ResetResultWindowRows(-2);
  context_->PrepareFilter(CurrentTable());
  for (int t = 0; t < (singleTable_ ? 1 : tableCount_); ++t) filterModel_[t]->StartHideItems();
  UpdatePaActions();
}

void PASubWindow::OnFilterClear() {
  if (AnyFilterEnabled()) {
    ResetResultWindowRows(-2);
    StoreCurrentFilter();
    // The hide-items workers read the protocol's filter record: they end
    // before it changes.
    for (int t = 0; t < (singleTable_ ? 1 : tableCount_); ++t) filterModel_[t]->StopHideItems();
    ClearStoredFilterEnable();
    RebuildShownBookmarks();
    emit sig_DataChange();
  }
  UpdatePaActions();
}

void PASubWindow::OnNeedRepiant() { contentChanged_ = true; }

void PASubWindow::On_DataChange() {
  contentChanged_ = true;
  emit sig_OnUpdateResultWinData();
}

void PASubWindow::UpdateDataModelUI() {
  if (!contentChanged_ || !dataModel_[0]) return;
  RefreshTables();
  RefreshResultListColumns();
}

void PASubWindow::OnScrollBarPress() {
  const int t = CurrentTable();
  followLatest_[t] = false;
  dataModel_[t]->liveUpdates = false;
}

void PASubWindow::OnScrollBarRelease() {
  const int t = CurrentTable();
  dataModel_[t]->liveUpdates = liveUpdate_[t];
  QScrollBar* bar = TableView(t)->verticalScrollBar();
  if (bar->value() == bar->maximum()) followLatest_[t] = true;
}

void PASubWindow::OnScrollBarTriggered(int iAction) {
  if (iAction != QAbstractSlider::SliderNoAction) followLatest_[CurrentTable()] = false;
}

void PASubWindow::ClearGraphicItem() {}

void PASubWindow::RestoreGraphicItem() {}

void PASubWindow::UpdateWaveformLabels(bool fDoAnalysis) {
  // Without a settings store only the first group's decoders are loaded.
  const int choice = store_ ? StoredLabelChoice() : 2;
  const bool firstGroup = choice == 1 || choice == 2;
  const bool secondGroup = choice == 1 || choice == 3;
  QByteArray labels(kLabelBytes, '\0');
  if (!context_->MakeLALabels(labels.data(), kLabelBytes)) {
    emit ChannelLabelChanged(QByteArray(32, '\0'), 0, QByteArray(), {}, {}, false);
    return;
  }
  int count = 0;
  QByteArray records;
  QStringList names, texts;
  if (firstGroup || secondGroup) {
    QByteArray decoders(kDecoderBytes, '\0');
    QString nameSlots[kDecoderSlots], textSlots[kDecoderSlots];
    textSlots[0] = QStringLiteral("Decode");
    const quint32 result =
        quint32(context_->MakeLADecoders(decoders.data(), kDecoderRecordArea, nameSlots, textSlots));
    const int low = int(result & 0xFFFF), high = int(result >> 16);
    int from = 0;
    if (firstGroup && secondGroup) {
      count = low + high;
    } else if (firstGroup) {
      count = low;
      labels[1] = 0;
    } else {
      count = high;
      from = low;
    }
    count = qBound(0, count, qMin(kDecoderSlots, kDecoderRecordArea / kDecoderRecordBytes));
    from = qBound(0, from, kDecoderSlots - count);
    records = decoders.mid(from * kDecoderRecordBytes, count * kDecoderRecordBytes);
    for (int i = 0; i < count; ++i) {
      names.append(nameSlots[from + i]);
      texts.append(textSlots[from + i]);
    }
  }
  emit ChannelLabelChanged(labels, count, records, names, texts, fDoAnalysis);
}

QStringList PASubWindow::SearchFields() const {
  QStringList out;
  for (int i = 0; i < searchFieldCombo_->count(); ++i) out.append(searchFieldCombo_->itemText(i));
  return out;
}

void PASubWindow::UpdateSearchFieldList() {
  searchFieldCombo_->clear();
  const int table = CurrentTable();
  if (!dataModel_[table] || graphMode_ != 0) return;
  searchFieldBusy_ = true;
  searchFieldCombo_->addItem(QStringLiteral("Search All Field  "));
  const int columns = dataModel_[table]->columnCount();
  const int columnTable = singleTable_ ? 0 : table;
  for (int j = 1; j < columns; ++j) {
    const QString title = dataModel_[table]->headerData(j, Qt::Horizontal, Qt::DisplayRole).toString();
    if (title.isEmpty()) break;
    if (context_->ColumnCount(columnTable) > 0 && context_->ColumnWidthAt(j, columnTable) == 0) continue;
    searchFieldCombo_->addItem(title);
  }
  searchFieldBusy_ = false;
}

void PASubWindow::RefreshTables() {
  for (int t = 0; t < 2; ++t) {
    QTableView* view = TableView(t);
    emit dataModel_[t]->UpdateUI();
    filterModel_[t]->UpdateRecordSize();
    // The view follows the newest row once the model holds it.
    if (followLatest_[t]) view->scrollToBottom();
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    if (rowHeight > 0)
      emit dataModel_[t]->UpdateDisplayUI(view->verticalScrollBar()->value(), view->height() / rowHeight);
  }
  emit sig_UpdateStatistics();
  UpdatePaActions();
}

void PASubWindow::RefreshResultListColumns() {
  if (!context_->ResultListColumns(0)) return;
  for (int kind = 0; kind < kResultKinds; ++kind) {
    const QList<cRecordList*>& windows = resultWindows_[kind];
    for (int j = 0; j < windows.size(); ++j) {
      const int table = windows.size() > 1 && !singleTable_ ? j : resultTable_[kind];
      const int* columns = context_->ResultListColumns(table);
      if (!columns) columns = context_->ResultListColumns(0);
      const int count = qBound(0, columns[0], cRecordList::kColumns - 1);
      for (int k = 1; k <= count; ++k) {
        const int column = columns[k];
        char title[64] = {};
        context_->ColumnTitleAt(column, title, table);
        windows[j]->SetColumn(k, column, QString::fromLatin1(title, int(qstrnlen(title, 32))),
                              context_->ColumnWidthAt(column, table));
      }
      windows[j]->SetColumnCount(count + 1);
    }
  }
}

void PASubWindow::ReloadProtocolFilter() {
  if (!dataModel_[0]) return;
  context_->SetWaveformTargets(reportList_[0], nullptr, nullptr, reportList_[1]);
  const int table = CurrentTable();
  const QByteArray stored = StoredFilter(table);
  if (!stored.isEmpty()) context_->SetFilterData(stored.constData(), table);
  emit sig_FilterUpdate2UI();
  if (stored.size() > kFilterEnableByte && stored.at(kFilterEnableByte) != 0 &&
      !filterModel_[0]->UpdateRecordSize())
    OnFilterApply();
}

void PASubWindow::UpdatePaActions() {
  paActionsVisible_ = context_->HasPcapSupport();
  pcapSaveEnabled_ = paActionsVisible_ && CurrentTableHasRows();
}

bool PASubWindow::CurrentTableHasRows() {
  const int table = int(ProtocolId) == kSgmii ? 1 : CurrentTable();
  if (table > 1) return false;
  PAFilterModel* filter = filterModel_[table];
  PADataModel* model = dataModel_[table];
  if (!filter || filter->IsPassThrough()) {
    if (!model) return false;
    if (model->ReportList()->count() > 0) return true;
    return filter && filter->rowCount() > 0;
  }
  return filter->rowCount() > 0;
}
