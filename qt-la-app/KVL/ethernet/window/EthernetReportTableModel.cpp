#include "ethernet/window/EthernetReportTableModel.h"

#include <utility>

EthernetReportTableModel::EthernetReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

EthernetReportTableModel::~EthernetReportTableModel() { qDeleteAll(columns_); }

void EthernetReportTableModel::AddColumn(const QString& header, std::function<EthRptCell(int)> cell,
                                         bool right_aligned) {
  const int at = columns_.size();
  beginInsertColumns(QModelIndex(), at, at);
  columns_.append(new EthRptColumn{header, std::move(cell), right_aligned});
  endInsertColumns();
}

void EthernetReportTableModel::SetRowCountFunction(std::function<int()> function) {
  row_count_ = std::move(function);
}

void EthernetReportTableModel::SetIssuePredicate(std::function<bool(int)> function) {
  is_issue_ = std::move(function);
}

void EthernetReportTableModel::SetPacketOfRowFunction(std::function<int(int)> function) {
  packet_of_row_ = std::move(function);
}

void EthernetReportTableModel::SetBackgroundFunction(std::function<QColor(int)> function) {
  background_ = std::move(function);
}

void EthernetReportTableModel::SetForegroundFunction(std::function<QColor(int)> function) {
  foreground_ = std::move(function);
}

void EthernetReportTableModel::Reset() {
  beginResetModel();
  endResetModel();
}

int EthernetReportTableModel::PacketOfRow(int row) const { return packet_of_row_ ? packet_of_row_(row) : 0; }

const EthRptColumn* EthernetReportTableModel::Column(int column) const {
  return column >= 0 && column < columns_.size() ? columns_[column] : nullptr;
}

int EthernetReportTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !row_count_) return 0;
  return std::max(0, row_count_());
}

int EthernetReportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_.size();
}

QVariant EthernetReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
    return columns_[section]->header;
  return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant EthernetReportTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this || index.column() >= columns_.size() ||
      index.row() >= rowCount())
    return QVariant();
  const int row = index.row();
  const EthRptColumn* column = columns_[index.column()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return column->Cell(row).text;
    case Qt::TextAlignmentRole:
      return column->right_aligned ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::BackgroundRole:
      if (background_) {
        const QColor colour = background_(row);
        return colour.isValid() ? QVariant(colour) : QVariant();
      }
      if (is_issue_ && is_issue_(row)) return QColor(255, 220, 220);
      return QVariant();
    case Qt::ForegroundRole:
      if (foreground_) {
        const QColor colour = foreground_(row);
        if (colour.isValid()) return colour;
      }
      return QVariant();
    case Qt::UserRole: {
      const EthRptCell cell = column->Cell(row);
      return cell.sort_value.isValid() ? cell.sort_value : QVariant(cell.text);
    }
    case kIssueRole:
      return bool(is_issue_ && is_issue_(row));
    default:
      return QVariant();
  }
}
