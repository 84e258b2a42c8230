// The report area's own reports: the measurement report, the transition
// report and the advanced search over whichever report is shown.
#include "la/page/LaSubWindow.h"

#include "la/reports/LaCustomizeFetchList.h"
#include "la/reports/LaCustomizeRptHandler.h"

#include "core/pagefile/zQDataStream.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/reports/AdvSearchHandler.h"
#include "la/reports/AdvSearchWidget.h"
#include "la/reports/LaCustomizeRptHandler.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaMeasRptItemDelegate.h"
#include "la/reports/LaTransitionReport.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMutexLocker>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMeasUserInfoColumn = 9;

}  // namespace

QWidget* LaSubWindow::BuildReportArea() {
  reportArea_ = new QWidget(splitter_);
  reportArea_->setObjectName("wdReportArea");
  auto* column = new QVBoxLayout(reportArea_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  auto* meas = new QToolButton(reportArea_);
  meas->setObjectName("tbMeasRpt");
  meas->setText(tr("Measurement Report"));
  connect(meas, &QToolButton::clicked, this, &LaSubWindow::on_tbMeasRpt_clicked);
  auto* trans = new QToolButton(reportArea_);
  trans->setObjectName("tbTransRpt");
  trans->setText(tr("Transition Report"));
  trans->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(trans);
  QAction* all = menu->addAction(tr("All Labels"));
  all->setObjectName("acTransAllLabels");
  QAction* selected = menu->addAction(tr("Selected Labels"));
  selected->setObjectName("acTransSelectedLabels");
  connect(all, &QAction::triggered, this, [this] { onTransRptMenuSel(false); });
  connect(selected, &QAction::triggered, this, [this] { onTransRptMenuSel(true); });
  trans->setMenu(menu);
  custRpt_ = new LaCustomizeRptHandler(this);
  connect(custRpt_, &LaCustomizeRptHandler::sig_UpdateDecodeReport, this, &LaSubWindow::onReportWindowUpdate);
  connect(custRpt_, &LaCustomizeRptHandler::sig_UpdateDecodeProgress, this, &LaSubWindow::onCaptureProgress);
  connect(custRpt_, &LaCustomizeRptHandler::sig_SetToolbarDisable, toolBar_, &QWidget::setDisabled);
  connect(reportView_->tableView()->horizontalHeader(), &QHeaderView::sectionResized, this,
          &LaSubWindow::onReportColumnResized);
  decodeButton_ = new QToolButton(reportArea_);
  decodeButton_->setObjectName("pbDecodeRpt");
  decodeButton_->setText(tr("Decode Report"));
  decodeButton_->setPopupMode(QToolButton::InstantPopup);
  decodeMenu_ = new QMenu(decodeButton_);
  decodeMenu_->setObjectName("mnDecodeReport");
  connect(decodeMenu_, &QMenu::triggered, this, &LaSubWindow::onDecodeRptMenuSel);
  // The menu follows the decoders bound at the moment it opens.
  connect(decodeMenu_, &QMenu::aboutToShow, this,
          [this] { RebuildDecodeReportMenu(reportName_, reportView_->Model() != nullptr); });
  decodeButton_->setMenu(decodeMenu_);
  row->addWidget(meas);
  row->addWidget(trans);
  row->addWidget(decodeButton_);
  searchHandler_ = new AdvSearchHandler(this);
  row->addWidget(searchHandler_->CreateSearchBar(reportArea_), 1);
  searchHandler_->SetSearchTarget(nullptr, true, QString());
  column->addLayout(row);
  reportView_->setParent(reportArea_);
  column->addWidget(reportView_, 1);
  measView_ = new QTableView(reportArea_);
  measView_->setObjectName("tvMeasReport");
  measView_->hide();
  column->addWidget(measView_, 1);
  connect(searchHandler_, &AdvSearchHandler::sig_StartSearch, this, &LaSubWindow::on_AdvSearchStart);
  connect(searchHandler_, &AdvSearchHandler::sig_SearchFinished, this, &LaSubWindow::on_AdvSearchEnd);
  connect(searchHandler_, &AdvSearchHandler::sig_JumpToSearch, this, &LaSubWindow::on_AdvSearchJpTo);
  connect(searchHandler_, &AdvSearchHandler::sig_UpdateSearchPos, this,
          [this](quint64 t) { area_->GotoTimestamp(qulonglong(t), false); });
  connect(this, &LaSubWindow::sigStopSearchThread, searchHandler_, &AdvSearchHandler::on_ForceStopSearch);
  auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  connect(find, &QShortcut::activated, searchHandler_, &AdvSearchHandler::FocusSearchText);
  for (QWidget* w : {static_cast<QWidget*>(areaHolder_), static_cast<QWidget*>(reportView_),
                     static_cast<QWidget*>(measView_)}) {
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), w, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, searchHandler_, &AdvSearchHandler::FocusSearchText);
  }
  connect(area_, &WaveformArea::sig_CursorMoved, this, [this] {
    if (measReport_ && measView_->isVisible()) measReport_->InvalidateCursorRows();
  });
  connect(area_, &WaveformArea::sig_LabelUpdate, this, [this] {
    if (measReport_) measReport_->SetWaveSource(area_->Label(0), area_->LabelCount(), area_->Cursors());
    RebuildDecodeReportMenu(reportName_, reportView_->Model() != nullptr);
  });
  // Decoders bound, renamed or removed (also by a page file) change the
  // reports the menu offers.
  connect(area_, &WaveformArea::sig_DecodeLabelUpdate, this,
          [this] { RebuildDecodeReportMenu(reportName_, reportView_->Model() != nullptr); });
  FitReportArea();
  return reportArea_;
}

void LaSubWindow::FitReportArea() {
  // Without a report the area is only its button row and search bar.
  const bool shown = !reportView_->isHidden() || !measView_->isHidden();
  reportArea_->setMaximumHeight(shown ? QWIDGETSIZE_MAX : 32);
}

void LaSubWindow::ShowReportTable(bool measurement) {
  measView_->setVisible(measurement);
  reportView_->setVisible(!measurement);
  FitReportArea();
  const QList<int> sizes = splitter_->sizes();
  if (sizes.size() == 2 && sizes[1] < 80) {
    const int total = qMax(splitter_->height(), 4);
    splitter_->setSizes({total - total / 3, total / 3});
  }
}

void LaSubWindow::on_tbMeasRpt_clicked() {
  const bool first = !measReport_;
  if (first) {
    measReport_ = new LaMeasReport(this);
    connect(measReport_, &LaMeasReport::sig_UserInfoBtnChange, this, &LaSubWindow::on_UserInfoChange);
    connect(measReport_, &LaMeasReport::sig_UserInfoEnable, this, &LaSubWindow::on_UserInfoEnable);
    connect(measReport_, &QAbstractItemModel::modelReset, this, &LaSubWindow::BuildUserInfoButtons);
    connect(measReport_, &QAbstractItemModel::dataChanged, this, &LaSubWindow::CacheMeasBlock);
    connect(measReport_, &LaMeasReport::sig_UserInfoBtnChange, this, &LaSubWindow::CacheMeasBlock);
  }
  measReport_->SetWaveSource(area_->Label(0), area_->LabelCount(), area_->Cursors());
  measReport_->SetDataStore(area_->DataStore(), area_);
  if (first) {
    measReport_->StartRefreshTimer();
    measView_->setModel(measReport_);
    measView_->setItemDelegate(measReport_->Delegate());
    measView_->verticalHeader()->hide();
    for (int c = 0; c < measReport_->columnCount(); ++c)
      measView_->setColumnWidth(c, measReport_->index(0, c).data(Qt::SizeHintRole).toSize().width());
    measView_->setColumnWidth(kMeasUserInfoColumn, 600);
    // "Click to Add...": one click opens a cell's list.
    connect(measView_, &QTableView::clicked, this, [this](const QModelIndex& index) {
      if (index.flags() & Qt::ItemIsEditable) measView_->edit(index);
    });
    // A Minimum or Maximum cell knows where it occurred.
    connect(measView_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
      bool ok = false;
      const qulonglong t = index.data(LaMeasReport::kTimeRole).toULongLong(&ok);
      if (ok) emit UpdateDisplayTS(t);
    });
    BuildUserInfoButtons();
    searchHandler_->SetSearchTarget(measReport_, true, QStringLiteral("Measurement Report"));
  }
  reportName_ = QStringLiteral("Measurement Report");
  ShowReportTable(true);
}

void LaSubWindow::BuildUserInfoButtons() {
  if (!measReport_) return;
  for (int row = 0; row < measReport_->rowCount(); ++row) {
    auto* button =
        qobject_cast<QToolButton*>(measView_->indexWidget(measReport_->index(row, kMeasUserInfoColumn)));
    if (row >= measReport_->StoredRowCount()) {
      if (button) measView_->setIndexWidget(measReport_->index(row, kMeasUserInfoColumn), nullptr);
      continue;
    }
    if (!button) {
      button = new QToolButton(measView_);
      button->setIcon(QIcon(":/icon/res/XWT_BN_Edit.png"));
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setStyleSheet("font-family: Courier;color: rgb(0, 0, 0);");
      button->setProperty("measRow", row);
      connect(button, &QToolButton::clicked, this, &LaSubWindow::on_DescriptionClicked);
      measView_->setIndexWidget(measReport_->index(row, kMeasUserInfoColumn), button);
    }
    button->setText(measReport_->UserInfoText(row));
    button->setEnabled(measReport_->Row(row).Type() != 0);
  }
}

void LaSubWindow::on_DescriptionClicked() {
  auto* button = qobject_cast<QToolButton*>(sender());
  if (!button || !measReport_) return;
  measReport_->EditUserInfo(button->property("measRow").toInt(), button->text());
}

void LaSubWindow::on_UserInfoChange(QString text, int row) {
  if (!measReport_) return;
  if (auto* button =
          qobject_cast<QToolButton*>(measView_->indexWidget(measReport_->index(row, kMeasUserInfoColumn))))
    button->setText(text);
}

void LaSubWindow::on_UserInfoEnable(bool enable, int row) {
  if (!measReport_) return;
  if (auto* button =
          qobject_cast<QToolButton*>(measView_->indexWidget(measReport_->index(row, kMeasUserInfoColumn))))
    button->setEnabled(enable);
}

void LaSubWindow::CacheMeasBlock() {
  // The page body is written on a file job's thread: it takes this copy.
  if (!measReport_) return;
  QByteArray block;
  zQDataStream out(&block, QIODevice::WriteOnly);
  measReport_->SaveToStream(&out);
  out.Close();
  QMutexLocker lock(&dataLock_);
  measBlock_ = block;
}

void LaSubWindow::ApplyLoadedMeasBlock() {
  QByteArray block;
  {
    QMutexLocker lock(&dataLock_);
    block.swap(pendingMeasBlock_);
  }
  if (block.isEmpty()) return;
  if (!measReport_) {
    on_tbMeasRpt_clicked();
    if (!reportView_->Model()) reportView_->hide();
  }
  zQDataStream in(&block, QIODevice::ReadOnly);
  measReport_->LoadFromStream(&in);
  if (measReport_->FormatWord() == LaMeasReport::kFormat) measReport_->LoadUserInfo(&in);
  BuildUserInfoButtons();
  CacheMeasBlock();
  measReport_->StartRefreshTimer();
}

void LaSubWindow::onTransRptMenuSel(bool selectedOnly) {
  std::vector<int> list;
  if (selectedOnly) {
    int* rows = area_->SelectedLabelIndexes();
    for (int i = 0; rows[i] != -1; ++i) list.push_back(rows[i]);
    delete[] rows;
  } else {
    for (int i = 0; i < area_->LabelCount(); ++i) list.push_back(i);
  }
  ShowTransitionReport(list);
}

void LaSubWindow::ShowTransitionReport(const std::vector<int>& labelRows) {
  if (!transReport_) transReport_ = new LaTransitionReport(this);
  const qint64 start = area_->CaptureTimeMs();
  transReport_->UpdateTimestampMode(&start, SampleRate());
  transReport_->Clear();
  std::vector<int> list;
  for (int row : labelRows)
    if (row >= 0 && row < area_->LabelCount()) list.push_back(row);
  list.push_back(-1);
  transReport_->ResetData(area_->DataStore(), area_->Label(0), list.data(), qint64(area_->TriggerTimestamp()),
                          IsStateMode());
  onReportWindowUpdate(QStringLiteral("Transition Report"), transReport_, nullptr);
  for (int c = 0; c < transReport_->columnCount(); ++c) reportView_->setColumnWidth(c, 110);
  searchHandler_->SetSearchTarget(transReport_, true, QStringLiteral("Transition Report"));
}

void LaSubWindow::PrepareFetchList() {
  fetchList_ = std::make_unique<LaCustomizeFetchList>();
  fetchList_->entries = LaCustomizeRptHandler::ListAvailableColumns(area_);
}

bool LaSubWindow::ApplyFetchList() {
  if (!fetchList_) return false;
  QList<CustRptColumn> chosen;
  for (const CustRptColumn& c : fetchList_->entries)
    if (c.order >= 0) chosen << c;
  std::sort(chosen.begin(), chosen.end(),
            [](const CustRptColumn& a, const CustRptColumn& b) { return a.order < b.order; });
  custRpt_->SetSelection(chosen);
  custRpt_->StartReport(area_);
  return true;
}

void LaSubWindow::RebuildDecodeReportMenu(const QString& shownName, bool shown) {
  if (!decodeMenu_) return;
  const QStringList names = area_->GetDecodeDisplayNames();
  decodeMenu_->clear();
  for (const QString& name : names) {
    QAction* entry = decodeMenu_->addAction(name);
    entry->setCheckable(true);
    entry->setChecked(shown && name == shownName);
  }
  const bool customizedShown = shown && shownName == QLatin1String(LaCustomizeRptHandler::kReportName);
  if (!names.isEmpty()) {
    QAction* customized = decodeMenu_->addAction(tr("Customized Report") + "...");
    customized->setCheckable(true);
    customized->setChecked(customizedShown);
  }
  decodeButton_->setEnabled(!names.isEmpty());
  const bool decodeShown = shown && (names.contains(shownName) || customizedShown);
  decodeButton_->setText(decodeShown ? shownName : tr("Decode Report"));
}

void LaSubWindow::onDecodeRptMenuSel(QAction* action) {
  const QList<QAction*> entries = decodeMenu_->actions();
  const int position = entries.indexOf(action);
  if (position < 0) return;
  // The last entry is the customized report with its settings dialog.
  if (position == entries.size() - 1) {
    action->setChecked(false);
    on_tbCustRpt_clicked();
    return;
  }
  area_->SelectDecodeReport(action->text());
  for (QAction* entry : entries) entry->setChecked(entry == action);
}

QAbstractItemModel* LaSubWindow::ShownReportTable(QString* title, bool* collectAll) const {
  if (!measView_->isHidden() && measReport_) {
    *title = QStringLiteral("Measurement Report");
    *collectAll = true;
    return measReport_;
  }
  QAbstractItemModel* model = reportView_->isHidden() ? nullptr : reportView_->Model();
  *collectAll = model != transReport_;
  *title = reportName_;
  return model;
}

void LaSubWindow::on_AdvSearchStart(bool upward) {
  QString title;
  bool collectAll = true;
  QAbstractItemModel* model = ShownReportTable(&title, &collectAll);
  if (!model) return;
  searchLive_ = area_->IsLiveMode() && capturing_;
  if (!searchLive_) {
    toolBar_->setEnabled(false);
    SetContentEnabled(false);
  }
  qint64 row = 0;
  int column = 0;
  if (model == measReport_) {
    const QModelIndex current = measView_->currentIndex();
    if (current.isValid()) row = current.row(), column = current.column();
  } else {
    const QModelIndex current = reportView_->CurrentRow();
    if (current.isValid()) row = current.row(), column = current.column();
  }
  searchHandler_->SetSearchTarget(model, collectAll, title);
  searchHandler_->StartSearch(upward, row, column, searchLive_);
}

void LaSubWindow::SelectReportCell(qint64 row, int column) {
  QString title;
  bool collectAll = true;
  QAbstractItemModel* model = ShownReportTable(&title, &collectAll);
  if (!model) return;
  if (searchLive_) row -= searchHandler_->SourceRowOffset();
  if (row < 0 || row >= model->rowCount()) return;
  const QModelIndex index = model->index(int(row), column);
  if (model == measReport_) {
    measView_->setCurrentIndex(index);
    measView_->scrollTo(index);
  } else {
    reportView_->EnsureVisible(index);
  }
}

void LaSubWindow::on_AdvSearchEnd() {
  QString title;
  bool collectAll = true;
  if (!ShownReportTable(&title, &collectAll)) return;
  if (!searchLive_) {
    toolBar_->setEnabled(true);
    SetContentEnabled(true);
  }
  qint64 row = 0;
  int column = 0;
  if (searchHandler_->GetNextResult(&row, &column)) SelectReportCell(row, column);
}

void LaSubWindow::on_AdvSearchJpTo(int index) {
  toolBar_->setEnabled(true);
  SetContentEnabled(true);
  qint64 row = 0;
  int column = 0;
  if (searchHandler_->GetResult(index, &row, &column)) SelectReportCell(row, column);
}

void LaSubWindow::ReportsCaptureStarting() {
  emit sigStopSearchThread();
  if (measReport_) measReport_->RefreshOrStop(true);
  // The transition rows name samples of the capture that is replaced.
  if (transReport_) {
    if (reportView_->Model() == transReport_) onReportWindowUpdate(reportName_, nullptr, nullptr);
    transReport_->Clear();
  }
}

void LaSubWindow::ReportsCaptureFinished() {
  searchHandler_->EndLiveSearch();
  StartCustomReportWhenDecoded();
  if (!measReport_) return;
  measReport_->SetWaveSource(area_->Label(0), area_->LabelCount(), area_->Cursors());
  measReport_->RefreshOrStop(false);
  if (!measView_->isHidden()) {
    measReport_->SetDataStore(area_->DataStore(), area_);
    measReport_->InvalidateAll();
    measReport_->StartRefreshTimer();
  }
}

bool LaSubWindow::ReportsBusy() const {
  return (measReport_ && measReport_->IsBusy()) || (transReport_ && transReport_->IsResetting()) ||
         searchHandler_->IsSearching();
}

void LaSubWindow::StopReports() {
  emit sigStopSearchThread();
  if (custRpt_) custRpt_->ForceStop();
  // The search reads the report tables: it ends before they go.
  searchHandler_->StopAndWait();
  delete measReport_;
  measReport_ = nullptr;
}
