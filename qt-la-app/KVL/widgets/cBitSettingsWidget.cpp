#include "widgets/cBitSettingsWidget.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "widgets/WidgetResources.h"
#include "widgets/cBitCount.h"
#include "widgets/cGridLabel.h"

const char* const cBitSettingsWidget::kSourceMime = "FromBitSrcMakesure";
const char* const cBitSettingsWidget::kGridMime = "FromBitDestMakesure";

namespace {

// Three sets of eight row captions; the texts are those the stored
// mappings and their dialogs have always shown, spelling included.
const char* const RowHeaderTable[24] = {
    "First cycle",   "Sencond cycle", "Third cycle",   "Fourth cycle",  "Fifth cycle",   "Sixth cycle",
    "Seventh cycle", "Eighth cycle",  "1st cycle",     "2nd cycle",     "3rd cycle",     "4th cycle",
    "5th cycle",     "6th cycle",     "7th cycle",     "8th cycle",     "Row 1st cycle", "Row 2nd cycle",
    "Row 3rd cycle", "Row 4th cycle", "Row 5th cycle", "Row 6th cycle", "Row 7th cycle", "Row 8th cycle"};

const char* const kCellStyle = "background:rgb(250, 250, 250)";
const char* const kHoverStyle = "background:rgb(195, 195, 195)";
const char* const kNameStyle = "background:rgb(180, 198, 231)";

QFont CellFont() { return QFont(QStringLiteral("Arial"), 10); }

}  // namespace

cBitSettingsWidget::cBitSettingsWidget(QWidget* parent) : QWidget(parent) {
  InitWidgetResources();
  setObjectName(QStringLiteral("cBitSettingsWidget"));
  resize(532, 341);
  m_txtSrc = new QLabel(this);
  m_txtSrc->setObjectName(QStringLiteral("m_txtSrc"));
  m_txtSrc->setGeometry(10, 20, 101, 16);
  m_txtMapping = new QLabel(this);
  m_txtMapping->setObjectName(QStringLiteral("m_txtMapping"));
  m_txtMapping->setGeometry(10, 50, 421, 31);
  m_txtMapping->setFont(CellFont());
  m_AddSrcBtn = new QPushButton(this);
  m_AddSrcBtn->setObjectName(QStringLiteral("m_AddSrcBtn"));
  m_AddSrcBtn->setGeometry(480, 10, 31, 31);
  m_AddSrcBtn->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
  RetranslateUi();
  QMetaObject::connectSlotsByName(this);
  m_txtSrc->setText(QString());

  setAcceptDrops(true);
  installEventFilter(this);
  if (parent) installEventFilter(parent);
  m_nameCaption = tr("Name");
  m_bitCountCaption = tr("Bit Count");
}

void cBitSettingsWidget::RetranslateUi() {
  setWindowTitle(tr("Form"));
  m_txtMapping->setText(tr("Mapping"));
  m_txtSrc->setText(tr("TextLabel"));
  m_AddSrcBtn->setText(QString());
}

void cBitSettingsWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void cBitSettingsWidget::SetTitleText(const QString& text) { m_txtMapping->setText(text); }

void cBitSettingsWidget::Measure(const QString& text) {
  const QFontMetrics metrics(CellFont());
  CellWidth = std::max(CellWidth, metrics.horizontalAdvance(text));
  CellHeight = std::max(CellHeight, metrics.height());
  ColumnPitch = CellWidth + 4;
  RowPitch = CellHeight + 4;
}

int cBitSettingsWidget::AddSource(const QString& name, const QString& prefix, int bitCount) {
  if (m_sources.size() >= kMaxSources) return -1;
  bitCount = std::clamp(bitCount, 1, 0xFFFF);
  const int index = m_sources.size();
  QLabel* label = new QLabel(name, this);
  label->setFont(CellFont());
  label->setStyleSheet(QString::fromLatin1(kNameStyle));
  m_sources.push_back({label, name, prefix, bitCount});

  QVector<cGridLabel*> cells;
  for (int position = 0; position < bitCount; ++position) {
    const QString text = prefix + QString::number(bitCount - 1 - position);
    cGridLabel* cell = new cGridLabel(text, this);
    cell->setFont(CellFont());
    cell->setStyleSheet(QString::fromLatin1(kCellStyle));
    cell->SourceIndex = index;
    cell->BitPosition = position;
    cell->installEventFilter(this);
    Measure(text);
    cells.push_back(cell);
  }
  m_cells.push_back(cells);
  m_separators.push_back({});
  m_sourceFrames.push_back({});

  QPushButton* remove = new QPushButton(this);
  remove->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")));
  connect(remove, &QPushButton::clicked, this, &cBitSettingsWidget::on_DelBtnClicked);
  m_deleteButtons.push_back(remove);
  m_AddSrcBtn->setEnabled(m_sources.size() < kMaxSources);
  return index;
}

bool cBitSettingsWidget::RemoveSource(int index) {
  if (index == -1) {
    while (!m_sources.isEmpty()) RemoveSource(0);
    return true;
  }
  if (index < 0 || index >= m_sources.size()) return false;
  for (cGridLabel*& occupant : m_grid)
    if (occupant && occupant->SourceIndex == index) occupant = nullptr;
  qDeleteAll(m_cells[index]);
  m_cells.remove(index);
  m_separators.remove(index);
  m_sourceFrames.remove(index);
  // Codes name the current position of a source, so the later ones move up.
  for (int s = index; s < m_cells.size(); ++s)
    for (cGridLabel* cell : m_cells[s]) cell->SourceIndex = s;
  delete m_sources[index].nameLabel;
  m_sources.remove(index);
  delete m_deleteButtons[index];
  m_deleteButtons.remove(index);
  m_AddSrcBtn->setEnabled(true);
  Relayout();
  ResetCells();
  return true;
}

bool cBitSettingsWidget::SetColumnHeaders(const QString& prefix, int count, int start, bool ascending) {
  count = std::clamp(count, 0, 256);
  m_columnTexts.clear();
  for (int i = 0; i < count; ++i) {
    const int number = ascending ? start + i : start + count - 1 - i;
    m_columnTexts << prefix + QString::number(number);
    Measure(m_columnTexts.back());
  }
  ColumnHeaderHeight = count > 0 ? QFontMetrics(CellFont()).height() : 0;
  ColumnCount = count;
  return true;
}

bool cBitSettingsWidget::SetRowHeaders(int count, int set, int start) {
  const int first = set * 8 + start;
  // A request beyond the table keeps what fits.
  count = first < 0 ? 0 : std::clamp(count, 0, 24 - std::min(first, 24));
  m_rowTexts.clear();
  const QFontMetrics metrics(CellFont());
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    m_rowTexts << tr(RowHeaderTable[first + i]);
    widest = std::max(widest, metrics.horizontalAdvance(m_rowTexts.back()));
  }
  RowHeaderWidth = count > 0 ? widest + 4 : 0;
  GridRowCount = count;
  return true;
}

void cBitSettingsWidget::Relayout() {
  for (int i = 0; i < m_grid.size(); ++i) Remove(i);
  const QFontMetrics metrics(CellFont());
  const int x0 = m_txtSrc->x();
  int y = m_txtSrc->y();
  int right = m_AddSrcBtn->geometry().right();
  for (int s = 0; s < m_sources.size(); ++s) {
    QLabel* label = m_sources[s].nameLabel;
    const int nameWidth = metrics.horizontalAdvance(m_sources[s].name);
    label->setGeometry(x0 + 2, y + 2, nameWidth + 4, metrics.height());
    label->show();
    int x = label->x() + 8 + nameWidth;
    const int top = label->y();
    m_separators[s].clear();
    for (cGridLabel* cell : m_cells[s]) {
      cell->HomeRect = QRect(x, top, CellWidth, CellHeight);
      cell->setGeometry(cell->HomeRect);
      cell->show();
      m_separators[s].push_back(QLineF(x - 2, top - 2, x - 2, top + CellHeight + 4));
      x += ColumnPitch;
    }
    const int cellsEnd = x - ColumnPitch + CellWidth;
    QRect frame(QPoint(label->x() - 4, top - 4), QPoint(cellsEnd + 2, top + CellHeight + 2));
    m_sourceFrames[s] = frame;
    m_deleteButtons[s]->setGeometry(frame.right() + 1, std::max(0, top - 8), CellHeight, CellHeight);
    m_deleteButtons[s]->show();
    right = std::max(right, m_deleteButtons[s]->geometry().right());
    y += CellHeight + 2 + (label->geometry().bottom() - y);
  }

  m_txtMapping->move(m_txtMapping->x(), y);
  const int gx = m_txtMapping->x();
  const int gy = m_txtMapping->geometry().bottom() + 1;
  const int bandLeft = RowHeaderWidth > 0 ? RowHeaderWidth + 4 : 0;
  const int bandTop = ColumnHeaderHeight > 0 ? ColumnHeaderHeight + 4 : 0;
  m_gridFrame = QRect(gx, gy, bandLeft + ColumnCount * ColumnPitch, bandTop + GridRowCount * RowPitch);
  m_columnHeaderLine = QLineF(gx, gy + bandTop, m_gridFrame.right(), gy + bandTop);
  m_rowHeaderLine = QLineF(gx + bandLeft, gy, gx + bandLeft, m_gridFrame.bottom());
  m_columnRects.clear();
  m_verticalLines.clear();
  for (int c = 0; c < ColumnCount; ++c) {
    const int left = gx + bandLeft + c * ColumnPitch;
    m_columnRects.push_back(QRect(left + 2, gy + 2, CellWidth, std::max(0, bandTop - 4)));
    if (c > 0) m_verticalLines.push_back(QLineF(left, gy, left, m_gridFrame.bottom()));
  }
  m_rowRects.clear();
  m_horizontalLines.clear();
  for (int r = 0; r < GridRowCount; ++r) {
    const int top = gy + bandTop + r * RowPitch;
    m_rowRects.push_back(QRect(gx + 2, top + 2, std::max(0, bandLeft - 4), CellHeight));
    if (r > 0) m_horizontalLines.push_back(QLineF(gx, top, m_gridFrame.right(), top));
  }
  m_grid = QVector<cGridLabel*>(GridRowCount * ColumnCount, nullptr);
  setMinimumSize(std::max(right, m_gridFrame.right()) + 10, m_gridFrame.bottom() + 10);
  FindNextFreeCell();
}

QRect cBitSettingsWidget::GridCellRect(int index) const {
  if (index < 0 || index >= m_grid.size() || ColumnCount <= 0) return {};
  const QRect& column = m_columnRects[index % ColumnCount];
  const QRect& row = m_rowRects[index / ColumnCount];
  return QRect(column.x(), row.y(), column.width(), row.height());
}

int cBitSettingsWidget::GridIndexAt(const QPoint& pos) const {
  if (ColumnCount <= 0 || GridRowCount <= 0) return -1;
  const int bandLeft = RowHeaderWidth > 0 ? RowHeaderWidth + 4 : 0;
  const int bandTop = ColumnHeaderHeight > 0 ? ColumnHeaderHeight + 4 : 0;
  const int x = pos.x() - m_gridFrame.x() - bandLeft;
  const int y = pos.y() - m_gridFrame.y() - bandTop;
  if (x < 0 || y < 0) return -1;
  const int column = x / ColumnPitch;
  const int row = y / RowPitch;
  if (column >= ColumnCount || row >= GridRowCount) return -1;
  return row * ColumnCount + column;
}

cGridLabel* cBitSettingsWidget::SourceCell(int source, int position) const {
  if (source < 0 || source >= m_cells.size() || position < 0 || position >= m_cells[source].size())
    return nullptr;
  return m_cells[source][position];
}

QPushButton* cBitSettingsWidget::DeleteButton(int source) const {
  return source >= 0 && source < m_deleteButtons.size() ? m_deleteButtons[source] : nullptr;
}

cGridLabel* cBitSettingsWidget::CellOfCode(int code) const {
  if (code < 0) return nullptr;
  return SourceCell(code >> 16, code & 0xFFFF);
}

void cBitSettingsWidget::Place(int index, cGridLabel* cell) {
  if (index < 0 || index >= m_grid.size()) return;
  if (!cell) {
    m_grid[index] = nullptr;
    return;
  }
  // A bit sits in one place only: leave a cell it may hold already.
  const int old = m_grid.indexOf(cell);
  if (old >= 0) m_grid[old] = nullptr;
  m_grid[index] = cell;
  cell->setGeometry(GridCellRect(index));
  cell->show();
  cell->raise();
}

void cBitSettingsWidget::Remove(int index) {
  if (index < 0 || index >= m_grid.size()) return;
  cGridLabel* occupant = m_grid[index];
  m_grid[index] = nullptr;
  if (occupant) {
    occupant->setGeometry(occupant->HomeRect);
    occupant->setStyleSheet(QString::fromLatin1(kCellStyle));
  }
}

void cBitSettingsWidget::FindNextFreeCell() {
  m_nextFreeCell = int(m_grid.indexOf(nullptr));
  update();
}

void cBitSettingsWidget::SetBitMapping(const int* codes) {
  if (!codes) return;
  for (int i = 0; i < m_grid.size(); ++i) {
    if (codes[i] == -1)
      Remove(i);
    else
      Place(i, CellOfCode(codes[i]));
  }
  FindNextFreeCell();
}

bool cBitSettingsWidget::GetBitMapping(int* codes, int n) const {
  if (!codes || n < 1) return false;
  for (int i = 0; i < n; ++i) codes[i] = i < m_grid.size() && m_grid[i] ? m_grid[i]->Code() : -1;
  return true;
}

QString cBitSettingsWidget::SourceName(int i) const {
  return i >= 0 && i < m_sources.size() ? m_sources[i].name : QString();
}

int cBitSettingsWidget::SourceBitCount(int i) const {
  return i >= 0 && i < m_sources.size() ? m_sources[i].bitCount : 0;
}

void cBitSettingsWidget::ResetCells() {
  for (int i = 0; i < m_grid.size(); ++i) Remove(i);
  FindNextFreeCell();
}

void cBitSettingsWidget::on_m_AddSrcBtn_clicked() {
  cBitCount dialog(this);
  dialog.SetBitCount(8);
  dialog.SetName(QStringLiteral("New"));
  dialog.SetNameCaption(m_nameCaption);
  dialog.SetBitCountCaption(m_bitCountCaption);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = dialog.Name();
  if (name.isEmpty()) return;
  if (AddSource(name, name.left(1), dialog.BitCount()) < 0) return;
  Relayout();
  ResetCells();
}

void cBitSettingsWidget::on_DelBtnClicked() {
  const int index = int(m_deleteButtons.indexOf(qobject_cast<QPushButton*>(sender())));
  if (index >= 0) RemoveSource(index);
}

bool cBitSettingsWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    cGridLabel* cell = qobject_cast<cGridLabel*>(watched);
    if (cell && m_grid.contains(cell))
      cell->setStyleSheet(QString::fromLatin1(event->type() == QEvent::Enter ? kHoverStyle : kCellStyle));
  }
  return QWidget::eventFilter(watched, event);
}

void cBitSettingsWidget::StartDrag(cGridLabel* cell, const char* format, int value) {
  QPixmap picture(int(CellWidth * 1.5), CellHeight);
  picture.fill(Qt::yellow);
  {
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Arial"), 12));
    painter.drawText(10, 16, cell->text());
  }
  QMimeData* data = new QMimeData;
  data->setData(QString::fromLatin1(format), QByteArray::number(value));
  QDrag* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(picture);
  drag->exec(Qt::MoveAction);
}

void cBitSettingsWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = GridIndexAt(event->pos());
  if (index >= 0) {
    if (!m_grid[index]) {
      m_nextFreeCell = index;
      update();
    } else {
      StartDrag(m_grid[index], kGridMime, index);
    }
    return;
  }
  for (const QVector<cGridLabel*>& cells : m_cells) {
    for (cGridLabel* cell : cells) {
      if (!cell->HomeRect.contains(event->pos())) continue;
      if (!m_grid.contains(cell)) StartDrag(cell, kSourceMime, cell->Code());
      return;
    }
  }
}

void cBitSettingsWidget::mouseReleaseEvent(QMouseEvent*) {}

void cBitSettingsWidget::dragEnterEvent(QDragEnterEvent* event) {
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void cBitSettingsWidget::dragMoveEvent(QDragMoveEvent*) {}

void cBitSettingsWidget::dragLeaveEvent(QDragLeaveEvent* event) { event->ignore(); }

void cBitSettingsWidget::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const int target = GridIndexAt(event->pos());
  bool ok = false;
  if (data->hasFormat(QString::fromLatin1(kSourceMime))) {
    cGridLabel* cell = CellOfCode(data->data(QString::fromLatin1(kSourceMime)).toInt(&ok));
    if (!ok || !cell) return;
    if (target >= 0) {
      if (m_grid[target] != cell) Remove(target);
      Place(target, cell);
    } else if (m_nextFreeCell >= 0) {
      Place(m_nextFreeCell, cell);
    }
    FindNextFreeCell();
  } else if (data->hasFormat(QString::fromLatin1(kGridMime))) {
    const int from = data->data(QString::fromLatin1(kGridMime)).toInt(&ok);
    if (!ok || from < 0 || from >= m_grid.size() || !m_grid[from]) return;
    if (target == from) return;
    if (target >= 0) {
      cGridLabel* moved = m_grid[from];
      cGridLabel* occupant = m_grid[target];
      m_grid[from] = nullptr;
      Place(target, moved);
      if (occupant) Place(from, occupant);
    } else {
      Remove(from);
    }
    FindNextFreeCell();
  } else {
    return;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void cBitSettingsWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen thick(Qt::black, 3, Qt::SolidLine, Qt::RoundCap);
  QPen thin(Qt::black, 1);
  const QColor headerFill(180, 198, 231);
  if (!m_grid.isEmpty()) {
    painter.setPen(thick);
    painter.drawRect(m_gridFrame);
    painter.setFont(CellFont());
    painter.setPen(thin);
    if (ColumnHeaderHeight > 0) {
      painter.drawLine(m_columnHeaderLine);
      for (int c = 0; c < m_columnRects.size(); ++c) {
        painter.fillRect(m_columnRects[c], headerFill);
        painter.drawText(m_columnRects[c], Qt::AlignLeft | Qt::AlignVCenter, m_columnTexts.value(c));
      }
    }
    if (RowHeaderWidth > 0) {
      painter.drawLine(m_rowHeaderLine);
      for (int r = 0; r < m_rowRects.size(); ++r) {
        painter.fillRect(m_rowRects[r], headerFill);
        painter.drawText(m_rowRects[r], Qt::AlignLeft | Qt::AlignVCenter, m_rowTexts.value(r));
      }
    }
    for (const QLineF& line : m_verticalLines) painter.drawLine(line);
    for (const QLineF& line : m_horizontalLines) painter.drawLine(line);
  }
  for (int s = 0; s < m_sourceFrames.size(); ++s) {
    painter.setPen(thick);
    painter.drawRect(m_sourceFrames[s]);
    painter.setPen(thin);
    for (const QLineF& line : m_separators[s]) painter.drawLine(line);
  }
  if (m_nextFreeCell >= 0) {
    const QRect cell = GridCellRect(m_nextFreeCell);
    painter.setPen(QPen(Qt::yellow, 3, Qt::DotLine));
    painter.drawRect(QRect(cell.x() + 2, cell.y() + 1, CellWidth - 3, CellHeight - 3));
  }
}
