#pragma once

#include <QTableView>

// The table of a result list window.
class cRecTableView : public QTableView {
  Q_OBJECT

 public:
  using QTableView::QTableView;
};
