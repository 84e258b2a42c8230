#include "pa/page/cRecordList.h"

#include "core/pagefile/zQDataStream.h"
#include "pa/page/cRecTableView.h"
#include "pa/page/cRecordListToolbar.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

QToolButton* Button(QWidget* w, const char* name) { return w->findChild<QToolButton*>(name); }
QLineEdit* Edit(QWidget* w) { return w->findChild<QLineEdit*>("m_currRec"); }
QLabel* Total(QWidget* w) { return w->findChild<QLabel*>("m_totalRec"); }

const char* const kButtons[] = {"m_btnTop",    "m_btnBottom", "m_btnNext",      "m_btnPrevious",
                                "m_btnAddBMK", "m_btnDelBMK", "m_btnAddAllBMK", "m_btnDelAllBMK"};

bool AnyButtonEnabled(QWidget* w) {
  for (const char* name : kButtons)
    if (Button(w, name)->isEnabled()) return true;
  return false;
}

TEST(cRecordListToolbar, NewTotalsAndTypedNumbers) {
  cRecordListToolbar bar;
  EXPECT_TRUE(Edit(&bar)->text().isEmpty());
  EXPECT_TRUE(Total(&bar)->text().isEmpty());
  EXPECT_FALSE(Edit(&bar)->isEnabled());
  EXPECT_FALSE(Total(&bar)->isEnabled());
  EXPECT_FALSE(AnyButtonEnabled(&bar));
  EXPECT_FALSE(Button(&bar, "m_btnSaveRptList")->isEnabled());
  EXPECT_EQ(Edit(&bar)->width(), QFontMetrics(QFont("Arial", 9)).horizontalAdvance("9999"));
  EXPECT_EQ(Button(&bar, "m_btnTop")->toolTip(), "Go to Top");
  EXPECT_EQ(Button(&bar, "m_btnSaveRptList")->toolTip(), "Save to text");

  bar.SetTotal(0);
  EXPECT_EQ(Total(&bar)->text(), "/ 0");
  EXPECT_FALSE(Edit(&bar)->isEnabled());
  bar.SetTotal(5);
  EXPECT_EQ(Total(&bar)->text(), "/ 5");
  EXPECT_TRUE(Edit(&bar)->isEnabled());
  EXPECT_TRUE(Total(&bar)->isEnabled());

  bar.SetCurrent(7);
  EXPECT_EQ(Edit(&bar)->text(), "7");
  bar.SetCurrent(-1);
  EXPECT_EQ(Edit(&bar)->text(), "7");

  QSignalSpy typed(&bar, &cRecordListToolbar::sigTextEdited);
  struct Case {
    const char* text;
    bool accepted;
  } const cases[] = {{"0", false}, {"-3", false}, {"6", false}, {"", false}, {"5", true}, {"1", true}};
  for (const auto& c : cases) {
    typed.clear();
    Edit(&bar)->clear();
    if (*c.text)
      QTest::keyClicks(Edit(&bar), c.text);
    else
      bar.onTextEdited("");
    EXPECT_EQ(typed.count(), c.accepted ? 1 : 0) << c.text;
    EXPECT_EQ(Edit(&bar)->styleSheet(), c.accepted ? "" : "border: 1px solid red") << c.text;
  }

  bar.SetTotal(42);
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(&bar, &change);
  EXPECT_EQ(Total(&bar)->text(), "/ 42");
  EXPECT_EQ(bar.Total(), 42);
  EXPECT_EQ(Button(&bar, "m_btnDelAllBMK")->toolTip(), "Delete All Bookmark");
}

// A list as a page uses it: the page answers the cells and bookmark states
// and hears of the user's actions.
struct ListFixture : testing::Test {
  ListFixture() : list("Search", 0, 0, &page, &reference) {
    QObject::connect(
        &list, &cRecordList::sigQueryDisplayData,
        [](QVariant& dat, const QModelIndex& index, int, int) { dat = index.row() * 100 + index.column(); });
    QObject::connect(&list, &cRecordList::sigIsBookmark,
                     [](bool& mark, const QModelIndex& index, int, int) { mark = index.row() == 1; });
    QObject::connect(&list, &cRecordList::sigBMKOper, [this](int oper, int kind, int line, int id) {
      operations.push_back({oper, kind, line, id});
    });
  }
  QModelIndex Index(int row, int column) { return list.TableView()->model()->index(row, column); }

  QWidget page;
  cRecTableView reference;
  cRecordList list;
  std::vector<std::vector<int>> operations;
};

TEST_F(ListFixture, RowCountsAndTheToolbar) {
  EXPECT_EQ(list.objectName(), "SearchLstWidget");
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.ColumnCount(), 21);
  EXPECT_FALSE(AnyButtonEnabled(&list));
  QSignalSpy resets(list.TableView()->model(), &QAbstractItemModel::modelReset);
  list.SetRowCount(0);
  EXPECT_EQ(resets.count(), 1);  // 0 on an empty list resets

  list.SetRowCount(4);
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(Edit(&list)->text(), "1");
  EXPECT_EQ(Total(&list)->text(), "/ 4");
  EXPECT_FALSE(Button(&list, "m_btnTop")->isEnabled());
  EXPECT_TRUE(Button(&list, "m_btnBottom")->isEnabled());

  list.onClickBtnBottom();
  QSignalSpy inserted(list.TableView()->model(), &QAbstractItemModel::rowsInserted);
  resets.clear();
  list.SetRowCount(4);  // unchanged: no model signal, the row stays
  EXPECT_EQ(inserted.count() + resets.count(), 0);
  EXPECT_EQ(list.CurrentRow(), 3);
  list.SetRowCount(6);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(list.CurrentRow(), 3);

  list.SetRowCount(-1);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(Total(&list)->text(), "/ 0");
  EXPECT_FALSE(AnyButtonEnabled(&list));
  EXPECT_FALSE(Edit(&list)->isEnabled());
  EXPECT_EQ(Edit(&list)->text(), "0");
}

TEST_F(ListFixture, Navigation) {
  list.SetRowCount(3);
  struct Case {
    void (cRecordList::*move)();
    int from;  // -1: no current row
    int to;
  } const cases[] = {
      {&cRecordList::onClickBtnNext, 2, 2},   {&cRecordList::onClickBtnPrevious, 0, 0},
      {&cRecordList::onClickBtnNext, -1, 0},  {&cRecordList::onClickBtnPrevious, -1, 0},
      {&cRecordList::onClickBtnNext, 0, 1},   {&cRecordList::onClickBtnPrevious, 2, 1},
      {&cRecordList::onClickBtnBottom, 0, 2}, {&cRecordList::onClickBtnTop, 2, 0},
  };
  for (const auto& c : cases) {
    list.TableView()->setCurrentIndex(c.from < 0 ? QModelIndex() : Index(c.from, 0));
    (list.*c.move)();
    EXPECT_EQ(list.CurrentRow(), c.to) << c.from;
    EXPECT_EQ(Edit(&list)->text().toInt(), c.to + 1);
  }
  // Typed numbers: the tool bar lets only 1 to the total through.
  Edit(&list)->clear();
  QTest::keyClicks(Edit(&list), "3");
  EXPECT_EQ(list.CurrentRow(), 2);
  Edit(&list)->clear();
  QTest::keyClicks(Edit(&list), "9");
  EXPECT_EQ(list.CurrentRow(), 2);
}

TEST_F(ListFixture, CellsColoursAndHeaders) {
  list.SetRowCount(3);
  QAbstractItemModel* model = list.TableView()->model();
  EXPECT_EQ(model->data(Index(2, 3), Qt::DisplayRole).toInt(), 203);
  EXPECT_EQ(model->data(Index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(171, 204, 196));
  EXPECT_EQ(model->data(Index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(171, 204, 196));
  EXPECT_EQ(model->data(Index(1, 4), Qt::BackgroundRole).value<QColor>(), QColor(220, 242, 242));
  EXPECT_EQ(model->data(Index(2, 4), Qt::BackgroundRole).value<QColor>(), QColor(208, 238, 238));
  EXPECT_EQ(model->data(Index(1, 0), Qt::DecorationRole).value<QPixmap>().size(), QSize(16, 16));
  EXPECT_TRUE(model->data(Index(1, 1), Qt::DecorationRole).value<QPixmap>().isNull());
  EXPECT_FALSE(model->data(Index(1, 1), Qt::ToolTipRole).isValid());
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Line No.");
  EXPECT_EQ(list.ColumnTitle(0), "List No.");
  list.SetColumn(2, 17, "Data", 90);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Data");
  EXPECT_EQ(list.TableView()->columnWidth(2), 90);
  EXPECT_EQ(model->headerData(4, Qt::Vertical, Qt::DisplayRole).toInt(), 5);
}

TEST_F(ListFixture, BookmarkButtons) {
  list.SetRowCount(3);
  list.TableView()->setCurrentIndex(QModelIndex());
  list.onClickBtnAddBMK();
  list.onClickBtnDelBMK();
  EXPECT_TRUE(operations.empty());
  list.TableView()->setCurrentIndex(Index(1, 0));
  list.onClickBtnAddBMK();
  list.onClickBtnDelBMK();
  list.onClickBtnAddAllBMK();
  list.onClickBtnDelAllBMK();
  const std::vector<std::vector<int>> expected = {{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 0, 3, 0}, {3, 0, 0, 0}};
  EXPECT_EQ(operations, expected);

  QSignalSpy gone(&list, &cRecordList::sigGotoRecord);
  list.TableViewDoubleClicked(Index(2, 1));
  EXPECT_EQ(gone.count(), 1);
  list.EnableAddBookmark(false);
  EXPECT_FALSE(Button(&list, "m_btnAddBMK")->isEnabled());
}

TEST(cRecordList, BookmarkListSendsNoAdd) {
  QWidget page;
  cRecordList list("Bookmarks", 1, 3, &page, nullptr);
  EXPECT_EQ(list.objectName(), "BookmarkLstWidget");
  EXPECT_TRUE(Button(&list, "m_btnAddBMK")->isHidden());
  EXPECT_TRUE(Button(&list, "m_btnAddAllBMK")->isHidden());
  std::vector<int> opers;
  QObject::connect(&list, &cRecordList::sigBMKOper,
                   [&](int oper, int, int, int id) { opers.push_back(oper * 10 + id); });
  list.SetRowCount(2);
  list.onClickBtnAddBMK();
  list.onClickBtnDelBMK();
  EXPECT_EQ(opers, std::vector<int>{11});
}

TEST(cRecordList, StateInThePageFile) {
  QWidget page;
  cRecordList list("Trigger", 0, 1, &page, nullptr);
  list.SetRowCount(5);
  list.TableView()->setCurrentIndex(list.TableView()->model()->index(3, 0));
  QByteArray bytes;
  {
    zQDataStream out(&bytes, QIODevice::WriteOnly);
    EXPECT_TRUE(list.StreamState(out, true));
  }
  cRecordList restored("Trigger", 0, 1, &page, nullptr);
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  EXPECT_TRUE(restored.StreamState(in, false));
  EXPECT_EQ(restored.RestoredRow(), 3);
  EXPECT_FALSE(restored.RestoredShown());
  restored.ExchangeSpareState(true);
  restored.SetShown(true);
  restored.ExchangeSpareState(false);
  EXPECT_FALSE(restored.RestoredShown());
}

}  // namespace
