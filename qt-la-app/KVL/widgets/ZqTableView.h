#pragma once

#include <QModelIndex>
#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QAction;
class QGridLayout;
class QHeaderView;
class QScrollBar;
class QTableView;
class ZqLimitItemModel;

// A table view for reports of millions of rows that keep growing during a
// live capture. The inner QTableView only ever sees a window of the rows
// that fit (ZqLimitItemModel); the widget's own scroll bar moves the
// window's first row. The current cell stays on its report row while the
// user scrolls, and UserMoved() tells the owner whether to keep following
// the newest rows.
class ZqTableView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRecalculateEvent = 1002;

  explicit ZqTableView(QWidget* parent = nullptr);
  ~ZqTableView() override;

  void SetTable(QAbstractItemModel* model);
  QAbstractItemModel* Model() const { return source_; }
  void SetViewFont(const QFont& font);
  void setItemDelegate(QAbstractItemDelegate* delegate);
  QHeaderView* horizontalHeader() const;
  QHeaderView* verticalHeader() const;
  QScrollBar* scrollBar() const { return scroll_; }
  QTableView* tableView() const { return table_; }
  ZqLimitItemModel* WindowModel() const { return window_; }
  void setColumnWidth(int column, int width);

  // The current cell as an index of the source model; invalid without one.
  QModelIndex CurrentRow() const;
  int SourceRowCount() const;
  bool UserMoved() const { return userMoved_; }
  QVariant CellData(int viewRow, int column, int role) const;
  void EnsureVisible(const QModelIndex& sourceIndex);
  // n = (H - h + 1) / h with H the inner table's height and h a row's
  // height; at least 1.
  int RowsThatFit() const;

 signals:
  void doubleClicked(const QModelIndex& index);
  void sig_ColumnWidthChanged();

 public slots:
  void scrollToBottom();
  void selectRow(int iRow);
  void scrollTo(const QModelIndex& index, int hint = 0);
  void on_ModelLayoutChanged(
      const QList<QPersistentModelIndex>& parents = {},
      QAbstractItemModel::LayoutChangeHint hint = QAbstractItemModel::NoLayoutChangeHint);
  void on_sbVScroll_valueChanged(int value);
  void on_ReCalculateMaxRow();
  void on_CopyActionTriggered();
  void on_DoubleClicked(const QModelIndex& index);
  void on_ColumnWidthChanged(int iCol, int iNewSize, int iOldSize);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollBar();
  int RowHeight() const;
  void SetCurrentWindowCell(int viewRow, int column);

  QGridLayout* grid_ = nullptr;
  QTableView* table_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QAbstractItemModel* source_ = nullptr;
  ZqLimitItemModel* window_ = nullptr;
  QAction* copyAction_ = nullptr;
  int digitWidth_ = 8;
  int savedRow_ = -1;
  int savedColumn_ = -1;
  bool userMoved_ = false;
  bool settingWidth_ = false;
};
