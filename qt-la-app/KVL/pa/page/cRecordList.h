#pragma once

#include <QDockWidget>
#include <QModelIndex>
#include <QVariant>

class ProportionalPixmapLabel;
class QTableView;
class QVBoxLayout;
class cRecDataModel;
class cRecTableView;
class cRecordListToolbar;
class zQDataStream;

// A dock window of a protocol-analyzer page listing the rows of one of
// its result functions: search hits (kind 0), trigger positions (1),
// statistics entries (2) or bookmarks (3). It holds no row data: each
// cell and bookmark state is asked of the page when the view paints, and
// each user action goes to the page as a signal.
class cRecordList : public QDockWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 21;

  // page: the owning page (the Qt parent); referenceView: the page's
  // report table, whose fonts and header settings the list copies.
  cRecordList(const QString& title, int id, int kind, QWidget* page, QTableView* referenceView);
  ~cRecordList() override;

  void SetRowCount(int n);
  void ResetRows(bool updateToolbar);
  int RowCount() const { return rowCount_; }
  int ColumnCount() const { return columnCount_; }
  void SetColumnCount(int n) { columnCount_ = qBound(0, n, kColumns); }
  void SetColumn(int column, int code, const QString& title, int width);
  QString ColumnTitle(int column) const;
  void EnableAddBookmark(bool enable);
  void EnableBookmarkAll(bool enable);
  void EnableDeleteBookmark(bool enable);
  void EnableDeleteAllBookmarks(bool enable);
  void SetShown(bool shown);
  void ApplyShownState();
  bool StreamState(zQDataStream& stream, bool save);
  void ExchangeSpareState(bool toSpare);

  int Kind() const { return kind_; }
  int Id() const { return id_; }
  cRecTableView* TableView() const { return view_; }
  cRecordListToolbar* Toolbar() const { return toolbar_; }
  int CurrentRow() const;
  int RestoredRow() const { return restoredRow_; }
  bool RestoredShown() const { return restoredShown_; }

 signals:
  void sigQueryDisplayData(QVariant& dat, const QModelIndex& index, int iType, int iID);
  void sigGotoRecord(const QModelIndex& index, int iType, int iID);
  void sigIsBookmark(bool& isBookmark, const QModelIndex& index, int iType, int iID);
  void sigBMKOper(int iOper, int iType, int iLine, int iID);

 public slots:
  void onClickBtnTop();
  void onClickBtnBottom();
  void onClickBtnPrevious();
  void onClickBtnNext();
  void onTextEdited(const QString& txt);
  void onClickBtnAddBMK();
  void onClickBtnDelBMK();
  void onClickBtnAddAllBMK();
  void onClickBtnDelAllBMK();
  void TableViewClicked(const QModelIndex& index);
  void TableViewDoubleClicked(const QModelIndex& index);
  void TableViewcurrentChanged(const QModelIndex& current, const QModelIndex& previous);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildListView(QTableView* referenceView);
  void BuildPictureView();
  void UpdateButtons();
  void RefreshVisibleRows();
  void MoveTo(int row);

  int spareRow_ = 0;
  bool spareShown_ = false;
  QWidget* page_;
  QWidget* content_;
  QVBoxLayout* layout_;
  cRecTableView* view_ = nullptr;
  cRecordListToolbar* toolbar_ = nullptr;
  cRecDataModel* model_ = nullptr;
  ProportionalPixmapLabel* picture_ = nullptr;
  int rowCount_ = 0;
  int columnCount_ = kColumns;
  int id_;
  int kind_;
  QString titles_[kColumns];
  int codes_[kColumns] = {};
  int widths_[kColumns] = {};
  int restoredRow_ = 0;
  bool restoredShown_ = false;
};
