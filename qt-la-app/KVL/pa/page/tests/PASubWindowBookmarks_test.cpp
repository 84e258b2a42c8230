#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>
#include <memory>

#include "WaitFor.h"
#include "core/pagefile/zQDataStream.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cCommonFilterDlg.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecTableView.h"
#include "pa/page/cRecordList.h"
#include "pa/page/cRecordListToolbar.h"
#include "pa/records/PABookmark.h"
#include "pa/records/PAFilterModel.h"

namespace {

// A filter widget whose check box makes the test module's filter hide the
// odd rows.
class OddRowFilter : public cCommonFilterDlg {
  Q_OBJECT
 public:
  OddRowFilter(PAProtocolContext* context, int view) : context_(context), view_(view) {
    box = new QCheckBox(QStringLiteral("Hide odd rows"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    ConnectChildWidgets(this);
  }
  void FilterApply() override {
    QByteArray blob(32768, '\0');
    const int n = context_->GetFilterData(blob.data(), blob.size(), view_);
    qToLittleEndian<qint32>(box->isChecked() ? 1 : 0, blob.data() + 4);
    if (n > 0) context_->SetFilterData(blob.constData(), view_);
    changed = 0;
  }
  void FilterClear() override {
    box->setChecked(false);
    changed = 0;
  }
  void FilterUpdate2UI() override {}

  QCheckBox* box;

 private:
  PAProtocolContext* context_;
  int view_;
};

QWidget* MakeFilter(PAProtocolContext* c, int view) { return new OddRowFilter(c, view); }

PAProtocolDescriptor Described(int id) {
  PAProtocolDescriptor d = PATestModule::Descriptor(id);
  d.CreateFilterWidget = MakeFilter;
  return d;
}

const PAProtocolDescriptor kTable[] = {Described(600), PAProtocolDescriptor{}};

QList<int> Lines(const QList<PABookmark*>& list) {
  QList<int> lines;
  for (const PABookmark* mark : list) lines << mark->iLine;
  return lines;
}

class PAPageBookmarks : public ::testing::Test {
 protected:
  void SetUp() override {
    page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, kTable);
    page->ProtocolId = 600;
    ASSERT_TRUE(page->SelectContextProtocol());
    page->RebuildResultWindows();
    page->SetModel();
    page->resize(900, 700);
  }
  void AddRows(int table, int n) {
    for (int i = 0; i < n; ++i) {
      PAReportRecord row;
      row.timeStamp = quint64(i) * 1000;
      row.cells[0] = QVariant(quint64(i));
      row.cells[1] = QStringLiteral("rec %1").arg(i);
      page->AddRecord(table, row);
    }
    page->RefreshTables();
  }
  // Switches the odd-row filter of table 0 on and waits for the hidden rows.
  void FilterOddRows(int rows) {
    auto* widget = static_cast<OddRowFilter*>(page->FilterWidget(0));
    widget->box->setChecked(true);
    page->UpdateStatusBar();
    QTest::mouseClick(page->Form()->m_FilterApply, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
      page->RefreshTables();
      page->UpdateStatusBar();
      return page->TableView(0)->model()->rowCount() == rows / 2;
    }));
    ASSERT_TRUE(page->IsFilterEnabled());
  }
  QAction* Action(int table, int which) { return page->ContextActions(table).value(2 + which); }
  cRecordList* BookmarkWindow(int table) {
    for (cRecordList* window : page->ResultWindows(3))
      if (window->Id() == table) return window;
    return nullptr;
  }
  QToolButton* Button(cRecordList* window, const char* name) {
    return window->Toolbar()->findChild<QToolButton*>(QString::fromLatin1(name));
  }

  std::unique_ptr<PASubWindow> page;
};

}  // namespace

TEST_F(PAPageBookmarks, TheContextMenuBookmarksTheCurrentRowAndTheBookmarkListShowsIt) {
  AddRows(0, 40);
  page->SetCurrentTable(0);
  page->TableView(0)->selectRow(7);
  Action(0, 0)->trigger();
  page->TableView(0)->selectRow(3);
  Action(0, 0)->trigger();
  Action(0, 0)->trigger();  // the same row twice is one bookmark
  EXPECT_EQ(Lines(page->Bookmarks(0)), (QList<int>{3, 7})) << "kept sorted by row";
  cRecordList* window = BookmarkWindow(0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->RowCount(), 2);
  // The window's line-number column names the table row, its other
  // columns the report cells.
  QAbstractItemModel* rows = window->TableView()->model();
  EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("8"));
  EXPECT_EQ(rows->index(1, 2).data().toString().trimmed(),
            page->TableView(0)->model()->index(7, 1).data().toString().trimmed());
  EXPECT_TRUE(Action(0, 1)->isEnabled());
  EXPECT_TRUE(Action(0, 2)->isEnabled());

  Action(0, 1)->trigger();  // row 3 is still current
  EXPECT_EQ(Lines(page->Bookmarks(0)), QList<int>{7});
  Action(0, 2)->trigger();
  EXPECT_TRUE(page->Bookmarks(0).isEmpty());
  EXPECT_EQ(window->RowCount(), 0);
  EXPECT_FALSE(Action(0, 1)->isEnabled());
  EXPECT_FALSE(Action(0, 2)->isEnabled());
}

TEST_F(PAPageBookmarks, A256thBookmarkIsTheLastAndDisablesEveryWayToAddOne) {
  AddRows(0, 300);
  for (int r = 0; r < 300; ++r) page->onBMKOper(0, 5, r, 0);
  EXPECT_EQ(page->Bookmarks(0).size(), PASubWindow::kBookmarkLimit);
  EXPECT_EQ(page->Bookmarks(0).last()->iLine, 255);
  EXPECT_FALSE(Action(0, 0)->isEnabled());
  cRecordList* window = BookmarkWindow(0);
  EXPECT_FALSE(Button(window, "m_btnAddBMK")->isEnabled());
  EXPECT_FALSE(Button(window, "m_btnAddAllBMK")->isEnabled());
  EXPECT_TRUE(Button(window, "m_btnDelAllBMK")->isEnabled());
  // Room again after a delete.
  page->onBMKOper(1, 5, 10, 0);
  EXPECT_TRUE(Action(0, 0)->isEnabled());
  page->onBMKOper(0, 5, 299, 0);
  EXPECT_EQ(page->Bookmarks(0).last()->iLine, 299);
  EXPECT_FALSE(Action(0, 0)->isEnabled());
}

TEST_F(PAPageBookmarks, WithAFilterBookmarksStandInBothListsAndDeleteAllKeepsTheHiddenOnes) {
  AddRows(0, 600);
  page->onBMKOper(0, 5, 1, 0);  // odd: hidden once the filter is on
  page->onBMKOper(0, 5, 4, 0);
  FilterOddRows(600);
  ASSERT_TRUE(WaitFor([&] { return page->ShownBookmarks(0).size() == 1; }));
  EXPECT_EQ(Lines(page->BookmarksInUse(0)), QList<int>{4}) << "the table marks what its filter shows";

  page->onBMKOper(0, 5, 8, 0);
  EXPECT_EQ(Lines(page->Bookmarks(0)), (QList<int>{1, 4, 8}));
  EXPECT_EQ(Lines(page->ShownBookmarks(0)), (QList<int>{4, 8}));
  // The window's line number is the shown row.
  EXPECT_EQ(BookmarkWindow(0)->TableView()->model()->index(1, 0).data().toString(), QStringLiteral("5"));

  page->onBMKOper(1, 5, 4, 0);
  EXPECT_EQ(Lines(page->Bookmarks(0)), (QList<int>{1, 8})) << "a delete takes it from both lists";
  EXPECT_EQ(Lines(page->ShownBookmarks(0)), QList<int>{8});

  page->onBMKOper(3, 5, 0, 0);
  EXPECT_EQ(Lines(page->Bookmarks(0)), QList<int>{1}) << "the hidden bookmark stays";
  EXPECT_TRUE(page->ShownBookmarks(0).isEmpty());

  // Each bookmark counts twice while filtered: 128 fit beside the hidden
  // one, the last found room at 255 entries.
  for (int r = 0; r < 600; r += 2) page->onBMKOper(0, 5, r, 0);
  EXPECT_EQ(page->ShownBookmarks(0).size(), 128);
  EXPECT_EQ(page->Bookmarks(0).size(), 129);
  EXPECT_FALSE(Action(0, 0)->isEnabled());

  // Clearing the filter puts the full list back in use.
  QTest::mouseClick(page->Form()->m_FilterClear, Qt::LeftButton);
  EXPECT_EQ(&page->BookmarksInUse(0), &page->Bookmarks(0));
}

TEST_F(PAPageBookmarks, BookmarkAllOfTheBookmarkListAddsNothingNewAndANewRunEmptiesTheLists) {
  AddRows(0, 20);
  for (int r : {2, 5, 9}) page->onBMKOper(0, 5, r, 0);
  cRecordList* window = BookmarkWindow(0);
  window->TableView()->selectRow(1);
  QTest::mouseClick(Button(window, "m_btnAddAllBMK"), Qt::LeftButton);
  EXPECT_EQ(Lines(page->Bookmarks(0)), (QList<int>{2, 5, 9}));
  // Delete in the bookmark list removes the bookmark of its current row.
  window->TableView()->setCurrentIndex(window->TableView()->model()->index(1, 0));
  QTest::mouseClick(Button(window, "m_btnDelBMK"), Qt::LeftButton);
  EXPECT_EQ(Lines(page->Bookmarks(0)), (QList<int>{2, 9}));
  bool marked = false;
  page->onIsBookmark(marked, window->TableView()->model()->index(0, 0), 3, 0);
  EXPECT_TRUE(marked);

  page->ResetBookmarkLists();
  EXPECT_TRUE(page->Bookmarks(0).isEmpty());
  EXPECT_EQ(window->RowCount(), 0);
}

TEST_F(PAPageBookmarks, GoingToARowScrollsOnlyWhenItIsOutOfSight) {
  AddRows(0, 500);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  QTableView* view = page->TableView(0);
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_GT(bar->pageStep(), 5);

  page->onGotoRec(5, 0);
  EXPECT_EQ(view->currentIndex().row(), 5);
  EXPECT_EQ(bar->value(), 0) << "row 5 is in sight: no scroll";

  page->onGotoRec(300, 0);
  EXPECT_EQ(view->currentIndex().row(), 300);
  EXPECT_EQ(bar->value(), 300 - bar->pageStep() + 1) << "forwards: the row shows last";

  page->onGotoRec(-5, 0);
  EXPECT_EQ(view->currentIndex().row(), 5);
  EXPECT_EQ(bar->value(), 5) << "a negative row shows first";

  page->onGotoRec(100000, 0);
  EXPECT_EQ(view->currentIndex().row(), 5) << "beyond the rows: nothing moves";

  page->ToBottom(true);
  EXPECT_EQ(view->currentIndex().row(), 499);
  EXPECT_EQ(bar->value(), bar->maximum());
  page->ToBottom(false);
  EXPECT_EQ(view->currentIndex().row(), 0);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(PAPageBookmarks, ABookmarkListRowLeadsToItsRecordUnlessTheFilterHidesIt) {
  AddRows(0, 400);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  page->onBMKOper(0, 5, 3, 0);
  page->onBMKOper(0, 5, 350, 0);
  cRecordList* window = BookmarkWindow(0);
  QAbstractItemModel* rows = window->TableView()->model();
  EXPECT_EQ(page->onGotoRecord(rows->index(1, 0), 3, 0, true), 350);
  EXPECT_EQ(page->TableView(0)->currentIndex().row(), 350);
  EXPECT_EQ(page->onGotoRecord(rows->index(7, 0), 3, 0, false), 0) << "a row past the list maps to record 0";

  // Filtered, the list shows only 350; 351 added while filtered stands in
  // both lists though the filter hides it.
  FilterOddRows(400);
  ASSERT_TRUE(WaitFor([&] { return page->ShownBookmarks(0).size() == 1; }));
  EXPECT_EQ(page->onGotoRecord(rows->index(0, 0), 3, 0, true), 175);
  page->onBMKOper(0, 5, 351, 0);
  EXPECT_EQ(Lines(page->Bookmarks(0)), (QList<int>{3, 350, 351}));
  page->TableView(0)->selectRow(10);
  EXPECT_EQ(page->onGotoRecord(rows->index(1, 0), 3, 0, true), -1);
  EXPECT_EQ(page->TableView(0)->currentIndex().row(), 10) << "the table stays";
  EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("0"));
}

TEST_F(PAPageBookmarks, ThePageBodyKeepsTheBookmarksOfTheRowsItSaves) {
  AddRows(0, 300);
  AddRows(1, 10);
  for (int r : {3, 150, 199, 200}) page->onBMKOper(0, 5, r, 0);
  page->onBMKOper(0, 5, 9, 1);
  QByteArray whole, range;
  {
    zQDataStream out(&whole, QIODevice::WriteOnly);
    ASSERT_TRUE(page->SaveToStream(&out, false, true, -1, -1, nullptr));
  }
  {
    // Records 101..200, 1-based: rows 100..199.
    zQDataStream out(&range, QIODevice::WriteOnly);
    ASSERT_TRUE(page->SaveToStream(&out, false, true, 101, 200, nullptr));
  }
  struct Case {
    QByteArray* body;
    int rows;
    QList<int> marks0;
    QList<int> marks1;
  };
  const Case cases[] = {{&whole, 300, {3, 150, 199, 200}, {9}}, {&range, 100, {50, 99}, {}}};
  for (const Case& c : cases) {
    SetUp();
    zQDataStream in(c.body, QIODevice::ReadOnly);
    ASSERT_TRUE(page->LoadFromStream(&in, 0));
    page->RefreshTables();
    EXPECT_EQ(page->MainRecordCount(), c.rows);
    EXPECT_EQ(Lines(page->Bookmarks(0)), c.marks0);
    EXPECT_EQ(Lines(page->Bookmarks(1)), c.marks1);
    EXPECT_EQ(BookmarkWindow(0)->RowCount(), c.marks0.size());
  }
}

TEST_F(PAPageBookmarks, ABodyWithoutBookmarksLoadsAndABadBookmarkCountFails) {
  QByteArray plain;
  {
    zQDataStream out(&plain, QIODevice::WriteOnly);
    out << qint64(20190319) << QByteArray() << qint32(0) << qint32(0);
  }
  zQDataStream in(&plain, QIODevice::ReadOnly);
  EXPECT_TRUE(page->LoadFromStream(&in, 0));
  EXPECT_TRUE(page->Bookmarks(0).isEmpty());

  for (qint32 count : {-1, 257, 5}) {
    QByteArray bad;
    {
      zQDataStream out(&bad, QIODevice::WriteOnly);
      out << qint64(20190320) << QByteArray() << qint32(0) << qint32(0) << count;
    }
    zQDataStream badIn(&bad, QIODevice::ReadOnly);
    EXPECT_FALSE(page->LoadFromStream(&badIn, 0)) << count << ": too many, negative or cut short";
  }
}

#include "PASubWindowBookmarks_test.moc"
