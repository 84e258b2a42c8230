#pragma once

#include <QItemDelegate>

#include "widgets/ZqCursorMarks.h"

class ZqTableView;

// Draws the cursors "A" to "Z" into the first column of a report: each
// cursor is marked in the row whose time span (this row's time to the next
// row's, role UserRole + 2) holds it, at its proportional height.
class ZqDrawItemDelegate : public QItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kTimeRole = Qt::UserRole + 2;

  ZqDrawItemDelegate(ZqTableView* view, const ZqCursorMarks& cursors, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Width of the marker strip at the right of the first column, so that an
  // owner can keep the column's text clear of it.
  static int StripWidth();

 private:
  ZqTableView* view_;
  ZqCursorMarks cursors_;
};
