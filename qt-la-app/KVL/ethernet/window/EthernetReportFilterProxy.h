#pragma once

#include <QSortFilterProxyModel>

#include <functional>

// Sorting by each cell's sort value, a case-blind text filter over every
// column, the "Issues only" switch and the packet list's row predicate, for
// every table of the Ethernet report window.
class EthernetReportFilterProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit EthernetReportFilterProxy(QObject* parent = nullptr);

  void SetTextFilter(const QString& text, bool issues_only);
  // An empty predicate accepts every row.
  void SetRowPredicate(std::function<bool(int)> predicate);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

 private:
  QString filter_text_;
  bool issues_only_ = false;
  std::function<bool(int)> row_predicate_;
};
