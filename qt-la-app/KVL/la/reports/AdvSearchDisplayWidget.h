#pragma once

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QWidget>

class QTableView;

// The window listing the hits of the advanced search. It follows the
// newest hit until the user clicks into it.
class AdvSearchDisplayWidget : public QWidget {
  Q_OBJECT
 public:
  explicit AdvSearchDisplayWidget(QWidget* parent = nullptr);
  void SetModel(QAbstractItemModel* model);
  QTableView* View() const { return view_; }
  bool AutoScroll() const { return autoScroll_; }

 public slots:
  void onUserMoveOrClick(const QModelIndex& index);
  void onModelUpdated(const QList<QPersistentModelIndex>& parents = QList<QPersistentModelIndex>(),
                      QAbstractItemModel::LayoutChangeHint hint = QAbstractItemModel::NoLayoutChangeHint);

 private:
  QTableView* view_;
  bool autoScroll_ = true;
};
