#include "pa/page/cRecordList.h"

#include "core/pagefile/zQDataStream.h"
#include "pa/page/ProportionalPixmapLabel.h"
#include "pa/page/cRecDataModel.h"
#include "pa/page/cRecTableView.h"
#include "pa/page/cRecordListToolbar.h"

#include <QHeaderView>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const char* const kObjectNames[7] = {"SearchLstWidget",     "TriggerLstWidget", "StatistLstWidget",
                                     "BookmarkLstWidget",   "PieWidget",        "HistogramWidget",
                                     "MeasurementLstWidget"};
constexpr qint32 kStateTag = 0x66331200;

}  // namespace

cRecordList::cRecordList(const QString& title, int id, int kind, QWidget* page, QTableView* referenceView)
    : QDockWidget(title, page), page_(page), id_(id), kind_(qBound(0, kind, 6)) {
  content_ = new QWidget(this);
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(8, 8, 8, 8);
  layout_->setSpacing(0);
  if (kind_ == 4)
    BuildPictureView();
  else if (kind_ != 5)
    BuildListView(referenceView);
  setObjectName(kObjectNames[kind_]);
  setAllowedAreas(Qt::BottomDockWidgetArea);
  setMinimumHeight(200);
}

cRecordList::~cRecordList() {
  delete content_;
  delete model_;
}

void cRecordList::BuildListView(QTableView* referenceView) {
  toolbar_ = new cRecordListToolbar(content_);
  view_ = new cRecTableView(content_);
  layout_->addWidget(toolbar_);
  layout_->addWidget(view_);
  model_ = new cRecDataModel(this);
  rowCount_ = 0;
  model_->BeginReset();
  model_->EndReset();
  toolbar_->SetTotal(0);
  toolbar_->SetCurrent(0);
  columnCount_ = kColumns;
  view_->setModel(model_);
  view_->setSortingEnabled(false);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(20);
  if (referenceView) {
    view_->setFont(referenceView->font());
    QHeaderView* header = referenceView->horizontalHeader();
    view_->horizontalHeader()->setFont(header->font());
    view_->horizontalHeader()->setHighlightSections(header->highlightSections());
    view_->horizontalHeader()->setCascadingSectionResizes(header->cascadingSectionResizes());
    view_->horizontalHeader()->setStretchLastSection(header->stretchLastSection());
  }
  connect(view_, &QTableView::clicked, this, &cRecordList::TableViewClicked);
  connect(view_, &QTableView::doubleClicked, this, &cRecordList::TableViewDoubleClicked);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &cRecordList::TableViewcurrentChanged);
  toolbar_->SetTitleIcon(windowTitle(), kind_);
  titles_[0] = QStringLiteral("List No.");
  connect(toolbar_, &cRecordListToolbar::sigClickTop, this, &cRecordList::onClickBtnTop);
  connect(toolbar_, &cRecordListToolbar::sigClickBottom, this, &cRecordList::onClickBtnBottom);
  connect(toolbar_, &cRecordListToolbar::sigClickPrevious, this, &cRecordList::onClickBtnPrevious);
  connect(toolbar_, &cRecordListToolbar::sigClickNext, this, &cRecordList::onClickBtnNext);
  connect(toolbar_, &cRecordListToolbar::sigTextEdited, this, &cRecordList::onTextEdited);
  connect(toolbar_, &cRecordListToolbar::sigClickAddBMK, this, &cRecordList::onClickBtnAddBMK);
  connect(toolbar_, &cRecordListToolbar::sigClickDelBMK, this, &cRecordList::onClickBtnDelBMK);
  connect(toolbar_, &cRecordListToolbar::sigClickAddAllBMK, this, &cRecordList::onClickBtnAddAllBMK);
  connect(toolbar_, &cRecordListToolbar::sigClickDelAllBMK, this, &cRecordList::onClickBtnDelAllBMK);
  // Saving the list as text needs the report export dialog, which is not
  // part of the program yet; the button stays out of sight until it is.
  toolbar_->HideSave();
  if (kind_ == 3) {
    toolbar_->HideAddBookmark();
    toolbar_->HideBookmarkAll();
  }
  UpdateButtons();
}

void cRecordList::BuildPictureView() {
  QPixmap picture(100, 100);
  picture.fill(Qt::transparent);
  picture_ = new ProportionalPixmapLabel(content_);
  layout_->addWidget(picture_);
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(255, 0, 0), 10, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.drawLine(10, 10, 50, 50);
  painter.end();
  picture_->setPixmap(picture);
}

int cRecordList::CurrentRow() const { return view_ ? view_->currentIndex().row() : -1; }

void cRecordList::SetRowCount(int n) {
  if (!model_) return;
  if (n < 0) {
    model_->BeginReset();
    rowCount_ = 0;
    model_->EndReset();
  } else {
    const int old = rowCount_;
    if (old < n) {
      model_->BeginInsert(old, n - 1);
      rowCount_ = n;
      model_->EndInsert();
    } else if (old != n || n == 0) {
      model_->BeginReset();
      rowCount_ = n;
      model_->EndReset();
    }
    if (n != 0 && !view_->currentIndex().isValid()) view_->setCurrentIndex(model_->index(0, 0));
  }
  toolbar_->SetTotal(rowCount_);
  RefreshVisibleRows();
  UpdateButtons();
  toolbar_->SetCurrent(CurrentRow() + 1);
}

void cRecordList::ResetRows(bool updateToolbar) {
  if (!model_) return;
  model_->BeginReset();
  rowCount_ = 0;
  model_->EndReset();
  if (!updateToolbar) return;
  toolbar_->SetTotal(0);
  toolbar_->SetCurrent(0);
  UpdateButtons();
}

void cRecordList::SetColumn(int column, int code, const QString& title, int width) {
  if (column < 0 || column >= kColumns) return;
  codes_[column] = code;
  widths_[column] = width;
  if (titles_[column] != title) {
    titles_[column] = title;
    if (view_) view_->setColumnWidth(column, width);
  }
}

QString cRecordList::ColumnTitle(int column) const {
  return column >= 0 && column < kColumns ? titles_[column] : QString();
}

void cRecordList::EnableAddBookmark(bool enable) {
  if (toolbar_) toolbar_->EnableAddBookmark(enable && rowCount_ > 0);
}
void cRecordList::EnableBookmarkAll(bool enable) {
  if (toolbar_) toolbar_->EnableBookmarkAll(enable && rowCount_ > 0);
}
void cRecordList::EnableDeleteBookmark(bool enable) {
  if (toolbar_) toolbar_->EnableDeleteBookmark(enable && rowCount_ > 0);
}
void cRecordList::EnableDeleteAllBookmarks(bool enable) {
  if (toolbar_) toolbar_->EnableDeleteAllBookmarks(enable && rowCount_ > 0);
}

void cRecordList::SetShown(bool shown) {
  setVisible(shown);
  restoredShown_ = shown;
  if (shown)
    raise();
  else
    hide();
}

void cRecordList::ApplyShownState() { setVisible(restoredShown_); }

bool cRecordList::StreamState(zQDataStream& stream, bool save) {
  if (save) {
    stream << kStateTag << qint32(CurrentRow()) << isVisible();
  } else {
    qint32 tag = 0, row = 0;
    bool shown = false;
    stream >> tag >> row >> shown;
    restoredRow_ = row;
    restoredShown_ = shown;
  }
  return true;
}

void cRecordList::ExchangeSpareState(bool toSpare) {
  if (toSpare) {
    spareRow_ = restoredRow_;
    spareShown_ = restoredShown_;
  } else {
    restoredRow_ = spareRow_;
    restoredShown_ = spareShown_;
  }
}

void cRecordList::UpdateButtons() {
  if (!toolbar_) return;
  if (rowCount_ == 0) {
    toolbar_->EnableAll(false);
    return;
  }
  const int row = CurrentRow();
  toolbar_->EnableTop(row != 0);
  toolbar_->EnablePrevious(row != 0);
  toolbar_->EnableNext(row + 1 != rowCount_);
  toolbar_->EnableBottom(row + 1 != rowCount_);
  toolbar_->EnableAddBookmark(true);
  toolbar_->EnableDeleteBookmark(true);
  toolbar_->EnableBookmarkAll(true);
  toolbar_->EnableDeleteAllBookmarks(true);
  toolbar_->EnableSave(true);
}

void cRecordList::RefreshVisibleRows() {
  if (!view_ || rowCount_ == 0) return;
  const int top = view_->verticalScrollBar()->value();
  const int step = view_->verticalScrollBar()->pageStep();
  const int last = qMin(top + step, rowCount_ - 1);
  emit model_->dataChanged(model_->index(qMin(top, last), 0), model_->index(last, 0), {});
}

void cRecordList::MoveTo(int row) {
  if (!view_ || rowCount_ == 0) return;
  view_->setCurrentIndex(model_->index(row, 0));
  UpdateButtons();
  toolbar_->SetCurrent(CurrentRow() + 1);
}

void cRecordList::onClickBtnTop() { MoveTo(0); }

void cRecordList::onClickBtnBottom() { MoveTo(rowCount_ - 1); }

void cRecordList::onClickBtnNext() {
  const int row = CurrentRow();
  MoveTo(row < 0 ? 0 : qMin(row + 1, rowCount_ - 1));
}

void cRecordList::onClickBtnPrevious() {
  const int row = CurrentRow();
  MoveTo(row < 0 ? 0 : qMax(row - 1, 0));
}

void cRecordList::onTextEdited(const QString& txt) {
  if (txt.isEmpty() || rowCount_ == 0) return;
  const int n = txt.toInt();
  view_->setCurrentIndex(model_->index(n - 1 < rowCount_ ? n - 1 : rowCount_ - 1, 0));
  UpdateButtons();
}

void cRecordList::onClickBtnAddBMK() {
  const int row = CurrentRow();
  if (row < 0) return;
  if (kind_ != 3) emit sigBMKOper(0, kind_, row, id_);
  RefreshVisibleRows();
}

void cRecordList::onClickBtnDelBMK() {
  const int row = CurrentRow();
  if (row < 0) return;
  emit sigBMKOper(1, kind_, row, id_);
  RefreshVisibleRows();
}

void cRecordList::onClickBtnAddAllBMK() {
  emit sigBMKOper(2, kind_, rowCount_, id_);
  RefreshVisibleRows();
}

void cRecordList::onClickBtnDelAllBMK() {
  emit sigBMKOper(3, kind_, 0, id_);
  RefreshVisibleRows();
}

void cRecordList::TableViewClicked(const QModelIndex&) {
  UpdateButtons();
  toolbar_->SetCurrent(CurrentRow() + 1);
}

void cRecordList::TableViewDoubleClicked(const QModelIndex& index) { emit sigGotoRecord(index, kind_, id_); }

void cRecordList::TableViewcurrentChanged(const QModelIndex&, const QModelIndex&) {
  toolbar_->SetCurrent(CurrentRow() + 1);
}

void cRecordList::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  content_->resize(event->size());
}
