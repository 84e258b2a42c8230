#include "pa/records/PAFilterModel.h"

#include "pa/records/PABookmark.h"
#include "pa/records/tests/PAReportFixture.h"

#include <gtest/gtest.h>

namespace {

using PAReportFixture::Table;
using PAReportFixture::WaitUntil;

TEST(PAFilterModel, PassesEveryRowWithoutAFilter) {
  Table t;
  t.Append(10);
  EXPECT_TRUE(t.filter->IsPassThrough());
  EXPECT_EQ(t.filter->rowCount(), 10);
  for (int r : {0, 3, 9, 42}) {
    EXPECT_EQ(t.filter->SourceToShownRow(r), r);
    EXPECT_EQ(t.filter->ShownToSourceRow(r), r);
  }
  EXPECT_EQ(t.filter->ViewRowToSourceRow(4), 4);
  EXPECT_EQ(t.filter->ShownIndexToSourceRow(QModelIndex()), -1);
  EXPECT_FALSE(t.filter->HasHideWorker());
  EXPECT_FALSE(t.filter->GetHideProgress(nullptr, nullptr));
  t.filter->SetTitles({"Line", "Value"});
  EXPECT_EQ(t.filter->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Value");
  EXPECT_EQ(t.filter->headerData(6, Qt::Vertical, Qt::ToolTipRole).toInt(), 7);
  EXPECT_FALSE(t.filter->headerData(1, Qt::Horizontal, Qt::EditRole).isValid());
}

// Rows 1, 4, 7, ... pass the rule; row 0 is shown although the rule
// hides it, and the maps agree with each other and with the table.
TEST(PAFilterModel, FilteredMapsAndTableRows) {
  Table t;
  PAReportFixture::showEvery = 3;
  PAReportFixture::showOffset = 1;
  t.Append(12);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  t.filter->invalidate();
  const std::vector<int> shown = {0, 1, 4, 7, 10};
  EXPECT_EQ(t.filter->rowCount(), int(shown.size()));
  EXPECT_EQ(t.filter->HideShownCount(), int(shown.size()));
  EXPECT_EQ(t.filter->ShownList()->count(), qint64(shown.size()));
  for (int k = 0; k < int(shown.size()); ++k) {
    EXPECT_EQ(t.filter->ShownToSourceRow(k), shown[size_t(k)]);
    EXPECT_EQ(t.filter->SourceToShownRow(shown[size_t(k)]), k);
    EXPECT_EQ(t.filter->ViewRowToSourceRow(k), shown[size_t(k)]);
    EXPECT_EQ(t.filter->ShownList()->constAt(k).cells[0].toInt(), shown[size_t(k)]);
  }
  for (int hidden : {2, 3, 11, 12, -1}) EXPECT_EQ(t.filter->SourceToShownRow(hidden), -1) << hidden;
  EXPECT_EQ(t.filter->ShownToSourceRow(5), -1);

  // The table model reads shown rows from the filter's copies and gives
  // nothing for a hidden row; the duration runs from the shown row before.
  t.model->SetSearchMarks(nullptr, t.filter.get(), nullptr);
  EXPECT_EQ(t.model->data(t.model->index(4, 1), Qt::DisplayRole).toString(), "04 ");
  EXPECT_FALSE(t.model->data(t.model->index(3, 1), Qt::DisplayRole).isValid());
  EXPECT_FALSE(t.model->data(t.model->index(3, 0), Qt::DisplayRole).isValid());
  EXPECT_TRUE(t.model->data(t.model->index(7, 0), Qt::DisplayRole).toString().endsWith(" 003.000us"))
      << t.model->data(t.model->index(7, 0), Qt::DisplayRole).toString().toStdString();
}

TEST(PAFilterModel, OneShownRow) {
  Table t;
  PAReportFixture::showEvery = 1000;
  PAReportFixture::showOffset = 999;
  t.Append(6);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  EXPECT_EQ(t.filter->SourceToShownRow(0), 0);
  for (int r = 1; r < 6; ++r) EXPECT_EQ(t.filter->SourceToShownRow(r), -1);
}

// Rows the worker has not decided yet are not shown; new rows are decided
// when the page says they arrived.
TEST(PAFilterModel, UndecidedRowsWaitForTheWorker) {
  Table t;
  t.Append(4);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  t.filter->invalidate();
  EXPECT_EQ(t.filter->rowCount(), 2);
  ASSERT_TRUE(WaitUntil([&] { return t.filter->GetHideProgress(nullptr, nullptr); }));
  t.Append(4);  // rows 4 to 7 reach the model but not the worker
  EXPECT_EQ(t.model->rowCount(), 8);
  EXPECT_EQ(t.filter->rowCount(), 2);
  EXPECT_EQ(t.filter->SourceToShownRow(4), -1);
  EXPECT_TRUE(t.filter->UpdateRecordSize());
  ASSERT_TRUE(t.WaitForWorker());
  t.filter->invalidate();
  EXPECT_EQ(t.filter->rowCount(), 4);
  EXPECT_EQ(t.filter->SourceToShownRow(6), 3);
}

TEST(PAFilterModel, StopReportsOnceAndEmptiesTheMaps) {
  Table t;
  t.Append(8);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  EXPECT_TRUE(t.filter->HasHideWorker());
  t.filter->StopHideItems();
  EXPECT_FALSE(t.filter->HasHideWorker());
  EXPECT_TRUE(t.filter->IsPassThrough());
  EXPECT_TRUE(t.filter->GetHideProgress(nullptr, nullptr));
  EXPECT_FALSE(t.filter->GetHideProgress(nullptr, nullptr));
  EXPECT_EQ(t.filter->ShownList()->count(), 0);
  EXPECT_FALSE(t.filter->IsSourceRowShown(2));
  EXPECT_EQ(t.filter->rowCount(), 8);
  EXPECT_FALSE(t.filter->UpdateRecordSize());
}

TEST(PAFilterModel, StoppingTheWorkerKeepsTheMaps) {
  Table t;
  t.Append(8);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  t.filter->StopHideWorker();
  EXPECT_FALSE(t.filter->HasHideWorker());
  EXPECT_FALSE(t.filter->GetHideProgress(nullptr, nullptr));
  EXPECT_EQ(t.filter->SourceToShownRow(6), 3);
  EXPECT_EQ(t.filter->ShownList()->count(), 4);
}

// The shown copies were emptied while the worker ran (a new capture): the
// next UpdateRecordSize empties the maps and the worker decides again
// from row 0, so each shown row is copied once.
TEST(PAFilterModel, EmptiedCopiesRestartFromRowZero) {
  Table t;
  t.Append(10);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  ASSERT_TRUE(WaitUntil([&] { return t.filter->GetHideProgress(nullptr, nullptr); }));
  t.filter->ShownList()->Clear();
  PAReportFixture::showEvery = 5;  // the new rule shows 0 and 5
  EXPECT_TRUE(t.filter->UpdateRecordSize());
  ASSERT_TRUE(
      WaitUntil([&] { return t.filter->ShownList()->count() == 2 && t.filter->HideNextRow() == 10; }));
  EXPECT_EQ(t.filter->HideShownCount(), 2);
  EXPECT_EQ(t.filter->SourceToShownRow(5), 1);
  EXPECT_EQ(t.filter->SourceToShownRow(2), -1);
}

TEST(PAFilterModel, PauseMakesTheWorkerReportAndSleep) {
  Table t;
  t.Append(3);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  std::atomic<int> finished{0};
  QObject::connect(
      t.filter.get(), &PAFilterModel::sig_Finished, t.filter.get(), [&] { ++finished; },
      Qt::DirectConnection);
  t.filter->PauseHideWorker();
  t.Append(3);
  t.filter->UpdateRecordSize();
  ASSERT_TRUE(t.WaitForWorker());
  ASSERT_TRUE(WaitUntil([&] { return finished >= 1; }));
  int reported = -1, next = -1;
  ASSERT_TRUE(WaitUntil([&] { return t.filter->GetHideProgress(&reported, &next); }));
  EXPECT_EQ(next, 6);
}

}  // namespace

namespace {

// The row icons: search hits count table rows (the shown rows while the
// filter is applied), bookmarks name report rows.
TEST(PAFilterModel, HitAndBookmarkMarksOfReportRows) {
  Table t;
  t.Append(8);
  QList<char> hits = {0, 1, 0, 1};  // table rows 1 and 3
  std::mutex hitMutex;
  PABookmark mark;
  mark.Set(5, 0);
  QList<PABookmark*> bookmarks = {&mark};
  t.model->SetSearchMarks(&hits, t.filter.get(), &hitMutex);
  t.model->SetBookmarkList(&bookmarks);
  const PAReportRecord plain;
  struct Case {
    bool filtered;
    int row;
    int marks;
  } const cases[] = {
      {false, 1, 0x40}, {false, 3, 0x40}, {false, 2, 0}, {false, 5, 0x20}, {false, 6, 0},
      {true, 2, 0x40},  {true, 6, 0x40},  {true, 1, 0},  {true, 3, 0},     {true, 5, 0x20},
  };
  for (const auto& c : cases) {
    if (c.filtered && t.filter->IsPassThrough()) {
      t.filter->StartHideItems();
      ASSERT_TRUE(t.WaitForWorker());
    }
    EXPECT_EQ(t.model->RowMarks(c.row, plain), c.marks) << c.filtered << " " << c.row;
  }
  t.model->SetSearchMarks(nullptr, nullptr, nullptr);
  t.model->SetBookmarkList(nullptr);
  EXPECT_EQ(t.model->RowMarks(5, plain), 0);
}

}  // namespace
