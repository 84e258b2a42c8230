#include "ethernet/window/EthernetReportFilterProxy.h"

#include "ethernet/window/EthernetReportTableModel.h"

#include <utility>

EthernetReportFilterProxy::EthernetReportFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
  setSortRole(Qt::UserRole);
  setDynamicSortFilter(false);
}

void EthernetReportFilterProxy::SetTextFilter(const QString& text, bool issues_only) {
  filter_text_ = text;
  issues_only_ = issues_only;
  invalidateFilter();
}

void EthernetReportFilterProxy::SetRowPredicate(std::function<bool(int)> predicate) {
  row_predicate_ = std::move(predicate);
  invalidateFilter();
}

bool EthernetReportFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  const QAbstractItemModel* model = sourceModel();
  if (!model) return true;
  if (row_predicate_ && !row_predicate_(source_row)) return false;
  if (issues_only_ &&
      !model->data(model->index(source_row, 0, source_parent), EthernetReportTableModel::kIssueRole).toBool())
    return false;
  if (filter_text_.isEmpty()) return true;
  const int columns = model->columnCount(source_parent);
  for (int c = 0; c < columns; ++c) {
    const QString text = model->data(model->index(source_row, c, source_parent), Qt::DisplayRole).toString();
    if (text.contains(filter_text_, Qt::CaseInsensitive)) return true;
  }
  return false;
}
