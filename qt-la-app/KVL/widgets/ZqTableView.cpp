#include "widgets/ZqTableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include "widgets/ZqLimitItemModel.h"

namespace {

int DecimalDigits(int value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

}  // namespace

ZqTableView::ZqTableView(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName("ZqTableView");
  resize(400, 300);
  setWindowTitle(tr("Form"));
  grid_ = new QGridLayout(this);
  grid_->setObjectName("gridLayout");
  grid_->setSpacing(1);
  grid_->setContentsMargins(0, 0, 0, 0);
  table_ = new QTableView(this);
  table_->setObjectName("tvTableView");
  table_->setFont(QFont("Courier", 10));
  table_->setStyleSheet("gridline-color: rgb(230, 230, 230);");
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setAutoScroll(true);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->verticalHeader()->setDefaultSectionSize(30);
  grid_->addWidget(table_, 0, 0);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("sbVScroll");
  grid_->addWidget(scroll_, 0, 1);
  connect(scroll_, &QScrollBar::valueChanged, this, &ZqTableView::on_sbVScroll_valueChanged);
  scroll_->hide();

  const QFont font("Courier New", 9);
  setFont(font);
  table_->setFont(font);
  digitWidth_ = fontMetrics().horizontalAdvance(QLatin1Char('8'));
  table_->installEventFilter(this);
  connect(table_, &QTableView::doubleClicked, this, &ZqTableView::doubleClicked);
  connect(table_, &QTableView::doubleClicked, this, &ZqTableView::on_DoubleClicked);
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
          &ZqTableView::on_ColumnWidthChanged);
}

ZqTableView::~ZqTableView() { delete copyAction_; }

void ZqTableView::SetTable(QAbstractItemModel* model) {
  userMoved_ = false;
  if (model) {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    if (!copyAction_) {
      copyAction_ = new QAction(tr("Copy selected row"), table_);
      connect(copyAction_, &QAction::triggered, this, &ZqTableView::on_CopyActionTriggered);
      addAction(copyAction_);
    }
  } else {
    setContextMenuPolicy(Qt::NoContextMenu);
  }
  source_ = model;
  savedRow_ = -1;
  savedColumn_ = -1;
  if (window_) {
    window_->SetSource(model);
  } else {
    window_ = new ZqLimitItemModel(model, this);
    connect(window_, &ZqLimitItemModel::layoutChanged, this, &ZqTableView::on_ModelLayoutChanged);
  }
  if (table_->model() != window_) table_->setModel(window_);
  table_->setRowHeight(0, table_->fontMetrics().height() + 2);
  const int n = RowsThatFit();
  window_->SetWindowRows(n);
  if (model && n >= model->rowCount()) window_->SetFirstRow(0);
  on_ReCalculateMaxRow();
}

void ZqTableView::SetViewFont(const QFont& font) {
  setFont(font);
  table_->setFont(font);
  digitWidth_ = fontMetrics().horizontalAdvance(QLatin1Char('8'));
  table_->setRowHeight(0, table_->fontMetrics().height() + 2);
  on_ReCalculateMaxRow();
  UpdateScrollBar();
}

void ZqTableView::setItemDelegate(QAbstractItemDelegate* delegate) { table_->setItemDelegate(delegate); }
QHeaderView* ZqTableView::horizontalHeader() const { return table_->horizontalHeader(); }
QHeaderView* ZqTableView::verticalHeader() const { return table_->verticalHeader(); }

void ZqTableView::setColumnWidth(int column, int width) {
  settingWidth_ = true;
  table_->setColumnWidth(column, width);
  settingWidth_ = false;
}

QModelIndex ZqTableView::CurrentRow() const {
  const QModelIndex current = table_->currentIndex();
  if (!source_ || !current.isValid()) return QModelIndex();
  return source_->index(current.row() + scroll_->value(), current.column());
}

int ZqTableView::SourceRowCount() const { return source_ ? source_->rowCount() : 0; }

QVariant ZqTableView::CellData(int viewRow, int column, int role) const {
  return window_ ? window_->CellData(viewRow, column, role) : QVariant();
}

int ZqTableView::RowHeight() const {
  const int h = table_->rowHeight(0);
  return h > 0 ? h : fontMetrics().height() + 2;
}

int ZqTableView::RowsThatFit() const {
  const int h = RowHeight();
  const int n = (table_->height() - h + 1) / h;
  return n > 0 ? n : 1;
}

void ZqTableView::on_ReCalculateMaxRow() {
  if (!window_) return;
  const int n = RowsThatFit();
  window_->SetWindowRows(n + 1);
  const int height = table_->fontMetrics().height() + 2;
  for (int row = 0, rows = window_->rowCount(); row < rows; ++row) table_->setRowHeight(row, height);
}

void ZqTableView::UpdateScrollBar() {
  if (!source_ || !window_) return;
  const int total = source_->rowCount();
  const int n = RowsThatFit();
  if (total > n + 1 || window_->FirstRow() != 0) {
    const int maximum = total == n ? 0 : qMax(0, total - n + 1);
    scroll_->setRange(0, maximum);
    scroll_->setPageStep(qMax(1, n));
    scroll_->show();
  } else {
    scroll_->hide();
  }
  table_->verticalHeader()->setFixedWidth(DecimalDigits(total) * digitWidth_ + 30);
}

void ZqTableView::on_ModelLayoutChanged(const QList<QPersistentModelIndex>&,
                                        QAbstractItemModel::LayoutChangeHint) {
  UpdateScrollBar();
}

void ZqTableView::SetCurrentWindowCell(int viewRow, int column) {
  table_->setCurrentIndex(window_->index(viewRow, qMax(0, column)));
}

void ZqTableView::on_sbVScroll_valueChanged(int value) {
  userMoved_ = true;
  if (!window_) return;
  const QModelIndex current = table_->currentIndex();
  if (current.isValid()) {
    savedColumn_ = current.column();
    savedRow_ = current.row() + window_->FirstRow();
  }
  window_->SetFirstRow(value);
  const int viewRow = savedRow_ - value;
  if (savedRow_ == -1 || viewRow < 0 || viewRow > window_->rowCount() - 1) {
    table_->clearSelection();
    table_->setCurrentIndex(QModelIndex());
  } else {
    SetCurrentWindowCell(viewRow, savedColumn_);
  }
  UpdateScrollBar();
}

void ZqTableView::scrollTo(const QModelIndex& index, int) {
  userMoved_ = true;
  if (!window_ || !index.isValid()) return;
  const int v = scroll_->value();
  const int n = RowsThatFit();
  const int r = index.row();
  if (r < v || r > v + n) {
    scroll_->setValue(qMin(r, scroll_->maximum()));
    const int c = scroll_->value();
    SetCurrentWindowCell(r - c, index.column());
  } else {
    SetCurrentWindowCell(r - v, index.column());
  }
}

void ZqTableView::EnsureVisible(const QModelIndex& sourceIndex) {
  if (!sourceIndex.isValid()) return;
  const int v = scroll_->value();
  const int n = RowsThatFit();
  const int r = sourceIndex.row();
  if (r < v)
    scroll_->setValue(r);
  else if (r > v + n - 1)
    scroll_->setValue(r - n + 1);
  scrollTo(sourceIndex);
}

void ZqTableView::selectRow(int iRow) {
  if (source_) scrollTo(source_->index(iRow, 0));
  userMoved_ = true;
}

void ZqTableView::scrollToBottom() {
  scroll_->setValue(scroll_->maximum());
  userMoved_ = false;
}

void ZqTableView::on_DoubleClicked(const QModelIndex&) {
  repaint();
  userMoved_ = true;
}

void ZqTableView::on_ColumnWidthChanged(int, int, int) {
  if (!settingWidth_) emit sig_ColumnWidthChanged();
}

void ZqTableView::on_CopyActionTriggered() {
  if (!source_ || !window_) return;
  const QModelIndex current = table_->currentIndex();
  int row = current.isValid() ? current.row() + window_->FirstRow() : savedRow_;
  if (row == -1) row = 0;
  QStringList cells;
  for (int column = 0, columns = source_->columnCount(); column < columns; ++column)
    cells << source_->index(row, column).data(Qt::DisplayRole).toString();
  QApplication::clipboard()->setText(cells.join(QLatin1Char(',')));
}

void ZqTableView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The inner table has its new height only once the layout has run, so
  // the window is recalculated when the posted event arrives.
  QApplication::postEvent(this, new QEvent(QEvent::Type(kRecalculateEvent)));
}

bool ZqTableView::event(QEvent* event) {
  if (event->type() == kRecalculateEvent) {
    on_ReCalculateMaxRow();
    return true;
  }
  return QWidget::event(event);
}

bool ZqTableView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != table_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::Wheel) {
    if (scroll_->isVisible()) {
      QApplication::sendEvent(scroll_, event);
      return true;
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QModelIndex current = table_->currentIndex();
  switch (key->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
      QApplication::sendEvent(scroll_, event);
      return true;
    case Qt::Key_Up:
      if (scroll_->value() > scroll_->minimum() && window_ && current.isValid() && current.row() == 0) {
        QApplication::sendEvent(scroll_, event);
        return true;
      }
      return false;
    case Qt::Key_Down:
      if (scroll_->value() < scroll_->maximum() && current.isValid() && current.row() == RowsThatFit() - 1) {
        QApplication::sendEvent(scroll_, event);
        return true;
      }
      return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      if (event->type() != QEvent::KeyPress) return false;
      if (!source_) return true;
      const int n = RowsThatFit();
      const QModelIndex c = CurrentRow();
      int target = c.row() + (key->key() == Qt::Key_PageUp ? -(n - 1) : n - 1);
      target = qMin(target, source_->rowCount() - 1);
      target = qMax(target, 0);
      EnsureVisible(source_->index(target, qMax(0, c.column())));
      return true;
    }
    default:
      return false;
  }
}
