#include "pa/page/cRecDataModel.h"

#include "pa/page/cRecordList.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace {

QPixmap SquareIcon(const char* resource) {
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  const QPixmap picture(resource);
  if (!picture.isNull()) {
    QPainter painter(&icon);
    painter.drawPixmap(QRect(0, 0, 16, 16), picture);
  }
  return icon;
}

}  // namespace

cRecDataModel::cRecDataModel(cRecordList* list)
    : list_(list),
      bookmarkIcon_(SquareIcon(":/icon/res/RptIcon_bookmark.png")),
      noIcon_(SquareIcon(":/icon/res/RptIcon_NoIcon.png")) {}

int cRecDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_->RowCount();
}

int cRecDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_->ColumnCount();
}

QVariant cRecDataModel::data(const QModelIndex& index, int role) const {
  switch (role) {
    case Qt::DisplayRole: {
      QVariant value;
      emit list_->sigQueryDisplayData(value, index, list_->Kind(), list_->Id());
      return value;
    }
    case Qt::DecorationRole: {
      if (index.column() != 0) return QPixmap();
      bool bookmarked = false;
      emit list_->sigIsBookmark(bookmarked, index, list_->Kind(), list_->Id());
      return bookmarked ? bookmarkIcon_ : noIcon_;
    }
    case Qt::BackgroundRole:
      if (index.column() == 0) return QColor(171, 204, 196);
      return index.row() % 2 ? QColor(220, 242, 242) : QColor(208, 238, 238);
    default:
      return QVariant();
  }
}

QVariant cRecDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::FontRole) return QFont("Arial", 9);
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  return section == 0 ? QStringLiteral("Line No.") : list_->ColumnTitle(section);
}
