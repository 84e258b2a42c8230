#pragma once

#include <QStringList>

#include "la/reports/SearchPopupBase.h"

class AdvSearchWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The check-box tree of a report's columns under "Report Column": the
// checked columns become the search's column mask at once.
class SearchColSelWidget : public SearchPopupBase {
  Q_OBJECT
 public:
  SearchColSelWidget(AdvSearchWidget* bar, const QStringList& titles, quint64 mask);
  QTreeWidget* Tree() const { return tree_; }

 public slots:
  void on_TreeItemChanged(QTreeWidgetItem* item, int column);

 private:
  static void SetTopState(QTreeWidgetItem* top);

  AdvSearchWidget* bar_;
  QTreeWidget* tree_;
};
