#pragma once
// Edits the condition cells of a LaLabelModel: a state menu for one-channel
// labels, a pattern line edit for buses and decoder labels.
#include <QStyledItemDelegate>

class QAction;
class QTableView;
class LaLabelModel;

class LaLabelModelItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  LaLabelModelItemDelegate(LaLabelModel* model, QTableView* view, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 signals:
  void sig_ItemDataChanged(QVariant data);

 public slots:
  void on_MenuClicked(QAction* action);
  void on_EditFinished();

 private:
  LaLabelModel* m_model;
  QTableView* m_view;
};
