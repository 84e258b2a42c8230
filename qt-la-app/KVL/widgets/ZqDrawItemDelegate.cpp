#include "widgets/ZqDrawItemDelegate.h"

#include <QPainter>
#include <QPolygon>

#include "core/EnvSettings.h"
#include "widgets/UiColorTables.h"
#include "widgets/ZqLimitItemModel.h"
#include "widgets/ZqTableView.h"

namespace {

constexpr int kShowCursorOption = 17;
constexpr int kCursorFontOption = 19;
constexpr int kCursorT = 19;
const QColor kStripColour(220, 220, 220);

QFont CursorFont() {
  QFont font("Courier");
  font.setPointSize(qMax(1, GetEnvSetting(kCursorFontOption).toInt()));
  return font;
}

}  // namespace

int ZqDrawItemDelegate::StripWidth() {
  const QFontMetrics metrics(CursorFont());
  return (metrics.horizontalAdvance(QLatin1Char('A')) & 0xFE) + metrics.horizontalAdvance(QLatin1Char('M')) +
         1;
}

ZqDrawItemDelegate::ZqDrawItemDelegate(ZqTableView* view, const ZqCursorMarks& cursors, QObject* parent)
    : QItemDelegate(parent), view_(view), cursors_(cursors) {}

void ZqDrawItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QItemDelegate::paint(painter, option, index);
  if (index.column() != 0 || !cursors_.placed || !cursors_.position || !view_ || !view_->WindowModel())
    return;
  if (GetEnvSetting(kShowCursorOption).toInt() == 0) return;
  bool ok = false;
  const quint64 b = quint64(index.data(kTimeRole).toLongLong(&ok));
  if (!ok) return;

  const int viewRow = index.row();
  const int s = view_->WindowModel()->FirstRow() + viewRow;
  const int total = view_->SourceRowCount();
  const quint64 p = s > 0 ? quint64(view_->CellData(viewRow - 1, 0, kTimeRole).toLongLong()) : b;
  const quint64 q =
      s != total - 1 ? quint64(view_->CellData(viewRow + 1, 0, kTimeRole).toLongLong()) : 2 * b - p;

  // The clip, font, pen and brush set here must not reach the next cell.
  painter->save();
  const QFont font = CursorFont();
  painter->setFont(font);
  const QFontMetrics metrics(font);
  const int w = metrics.horizontalAdvance(QLatin1Char('A')) & 0xFE;
  const int half = metrics.height() / 2;
  const QRect cell = option.rect;
  const int right = cell.right();
  const int labelLeft = right - w - metrics.horizontalAdvance(QLatin1Char('M'));
  const int labelWidth = right - w - labelLeft;
  painter->setClipRect(cell);
  painter->fillRect(QRect(QPoint(labelLeft, cell.top()), QPoint(right, cell.bottom())), kStripColour);

  // Letters are black, except in a row that steps back in time (the
  // previous row is later), which keeps the cell's own text pen.
  const QPen letterPen = p <= b ? QPen(Qt::black) : painter->pen();
  const int top = cell.top();
  const int bottom = cell.bottom();
  const int pixels = bottom - top + 1;
  for (int i = 0; i < ZqCursorMarks::kCount; ++i) {
    if (!cursors_.placed[i]) continue;
    const quint64 m = quint64(cursors_.position[i]);
    int y;
    if (m > q && s == total - 1)
      y = bottom;
    else if (m < b && s == 0)
      y = top;
    else if (b <= m && m < q)
      y = top + int(double(m - b) / double(q - b) * pixels);
    else
      continue;
    const int boxTop = qBound(top, y - half, qMax(top, bottom - metrics.height() + 1));
    const QRect box(labelLeft, boxTop, labelWidth, metrics.height());
    QPolygon arrow;
    arrow << QPoint(right + 1, y) << QPoint(right + 1 - w, y - w + 1) << QPoint(right + 1 - w, y + w);
    painter->fillRect(box, kStripColour);
    const int entry = CursorColorIndex26[i];
    QColor colour(CursorPalette16[entry]);
    if (entry != 0 && i != kCursorT) colour = colour.darker(130);
    painter->setBrush(colour);
    painter->setPen(Qt::NoPen);
    painter->drawPolygon(arrow);
    painter->setPen(letterPen);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString(QChar('A' + i)));
  }
  painter->restore();
}
