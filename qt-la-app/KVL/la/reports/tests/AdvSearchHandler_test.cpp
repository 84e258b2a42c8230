// The search controller and its bar, driven through the bar's widgets the
// way the page drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "decode/AdvSearchResultModel.h"
#include "la/reports/AdvSearchDisplayWidget.h"
#include "la/reports/AdvSearchHandler.h"
#include "la/reports/AdvSearchWidget.h"
#include "la/reports/SearchColSelWidget.h"
#include "la/reports/SearchOptionWidget.h"

namespace {

// A stand-in report (the timing report's place until it lands): rows of
// "ADDR xx" texts in column 1.
void FillReport(QStandardItemModel* model, int rows) {
  model->clear();
  model->setColumnCount(3);
  model->setHorizontalHeaderLabels({"Time", "Address", "Data"});
  for (int r = 0; r < rows; ++r) {
    QList<QStandardItem*> row{new QStandardItem(QString::number(r)),
                              new QStandardItem(r % 3 == 0 ? "ADDR 50" : "ADDR 20"),
                              new QStandardItem(QString("%1").arg(r, 2, 16, QChar('0')))};
    row[0]->setData(qulonglong(r) * 1000, Qt::UserRole + 2);
    model->appendRow(row);
  }
}

class SearchHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillReport(&report, 10);
    bar = handler.CreateSearchBar(&holder);
    holder.resize(700, 30);
    handler.SetSearchTarget(&report, true, "Decode");
    // As the page: each request searches from the current cell.
    QObject::connect(&handler, &AdvSearchHandler::sig_StartSearch, [this](bool upward) {
      handler.SetSearchTarget(&report, collectAll, "Decode");
      handler.StartSearch(upward, row, column, false);
    });
    QObject::connect(&handler, &AdvSearchHandler::sig_SearchFinished, [this] {
      qint64 r = 0;
      int c = 0;
      if (handler.GetNextResult(&r, &c)) {
        row = r;
        column = c;
      }
      ++finished;
    });
    holder.show();
  }
  QLineEdit* Text1() { return bar->findChild<QLineEdit*>("edText1"); }
  bool Search(bool up) {
    const int before = finished;
    QTest::mouseClick(bar->findChild<QToolButton*>(up ? "bnSearchUp" : "bnSearchDown"), Qt::LeftButton);
    return QTest::qWaitFor([&] { return finished > before; }, 10000);
  }

  QWidget holder;
  QStandardItemModel report;
  AdvSearchHandler handler{nullptr};
  AdvSearchWidget* bar = nullptr;
  qint64 row = 0;
  int column = 0;
  bool collectAll = true;
  int finished = 0;
};

}  // namespace

TEST_F(SearchHandlerTest, DownTwiceOnAnUnchangedReportScansOnceAndStepsThroughHits) {
  Text1()->setText("addr 50");
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(handler.ScanCount(), 1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 1);
  auto* index = bar->findChild<QSpinBox*>("spSearchIndex");
  EXPECT_TRUE(index->isVisible());
  EXPECT_EQ(index->text(), "1 / 4");
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(handler.ScanCount(), 1);
  EXPECT_EQ(row, 3);
  ASSERT_TRUE(Search(false));
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(row, 9);
  EXPECT_EQ(index->text(), "4 / 4");
  // Past the last hit: the same scan, the last hit again, red boxes.
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(handler.ScanCount(), 1);
  EXPECT_EQ(row, 9);
  EXPECT_TRUE(Text1()->styleSheet().contains("255, 128, 128"));
  // Typing takes the red away.
  Text1()->setText("addr 5");
  EXPECT_FALSE(Text1()->styleSheet().contains("255, 128, 128"));
  // Changed criteria: a new scan; changed rows: a new scan.
  ASSERT_TRUE(Search(true));
  EXPECT_EQ(handler.ScanCount(), 2);
  EXPECT_EQ(row, 6);
  FillReport(&report, 12);
  ASSERT_TRUE(Search(true));
  EXPECT_EQ(handler.ScanCount(), 3);
  // The result window: whole source rows, the hit cell yellow, one-based
  // source row numbers.
  AdvSearchResultModel* results = handler.ResultModel();
  EXPECT_EQ(results->rowCount(), 4);
  EXPECT_EQ(results->headerData(1, Qt::Vertical).toString(), "4");
  EXPECT_EQ(results->index(1, 1).data().toString(), "ADDR 50");
  EXPECT_EQ(results->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  EXPECT_TRUE(handler.ResultWindow()->isVisible());
  // Jumping by the spin box selects that hit without a scan.
  QSignalSpy jumps(&handler, &AdvSearchHandler::sig_JumpToSearch);
  index->setValue(1);
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_EQ(jumps[0][0].toInt(), 0);
  EXPECT_EQ(handler.ScanCount(), 3);
}

TEST_F(SearchHandlerTest, FindNextSearchesRescanEveryTimeAndShowNoIndex) {
  collectAll = false;
  Text1()->setText("addr 50");
  ASSERT_TRUE(Search(false));
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(handler.ScanCount(), 2);
  EXPECT_EQ(row, 3);
  EXPECT_FALSE(bar->findChild<QSpinBox*>("spSearchIndex")->isVisible());
}

TEST_F(SearchHandlerTest, EmptyTextStartsNothingAndKeysStartSearches) {
  QSignalSpy starts(&handler, &AdvSearchHandler::sig_StartSearch);
  QTest::mouseClick(bar->findChild<QToolButton*>("bnSearchDown"), Qt::LeftButton);
  EXPECT_EQ(starts.count(), 0);
  EXPECT_EQ(handler.ScanCount(), 0);
  Text1()->setText("20");
  Text1()->setFocus();
  QTest::keyClick(Text1(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.IsSearching(); }));
  QTest::keyClick(Text1(), Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.IsSearching(); }));
  QTest::keyClick(Text1(), Qt::Key_F3, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.IsSearching(); }));
  ASSERT_EQ(starts.count(), 3);
  EXPECT_FALSE(starts[0][0].toBool());
  EXPECT_TRUE(starts[1][0].toBool());
  EXPECT_TRUE(starts[2][0].toBool());
}

TEST_F(SearchHandlerTest, OptionPopupInRangeTurnsOffMultiColumnCompare) {
  QTest::mouseClick(bar->findChild<QToolButton*>("bnSearchSetting"), Qt::LeftButton);
  auto* popup = bar->findChild<SearchOptionWidget*>();
  ASSERT_NE(popup, nullptr);
  auto* multi = popup->findChild<QCheckBox*>("ckMultiCol");
  EXPECT_TRUE(multi->isChecked());  // the default flags: AND between columns
  QTest::mouseClick(popup->findChild<QRadioButton*>("raValueComp"), Qt::LeftButton);
  popup->findChild<QComboBox*>("cbValueComp")->setCurrentIndex(4);  // "In range"
  EXPECT_FALSE(multi->isChecked());
  EXPECT_FALSE(multi->isEnabled());
  const SearchCriteria* c = handler.Criteria();
  EXPECT_EQ(c->mode, SearchCriteria::Value);
  EXPECT_EQ(c->flags, 5 | SearchCriteria::kOneColumn);
  // The bar now reads: low box, "< Value <", high box.
  EXPECT_TRUE(bar->findChild<QLineEdit*>("edText2")->isVisible());
  popup->findChild<QComboBox*>("cbValueComp")->setCurrentIndex(0);  // "="
  EXPECT_TRUE(multi->isChecked());
  EXPECT_EQ(c->flags, 1 | SearchCriteria::kColumnsAnd);
  // One empty range bound starts nothing.
  popup->findChild<QComboBox*>("cbValueComp")->setCurrentIndex(4);
  Text1()->setText("10");
  QSignalSpy starts(&handler, &AdvSearchHandler::sig_StartSearch);
  QTest::mouseClick(bar->findChild<QToolButton*>("bnSearchDown"), Qt::LeftButton);
  EXPECT_EQ(starts.count(), 0);
  bar->findChild<QLineEdit*>("edText2")->setText("40");
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(handler.ResultModel()->rowCount(), 0);  // no cell of this report is hex in range
}

TEST_F(SearchHandlerTest, ColumnTreeUncheckingEverythingFindsNothing) {
  auto* columns = bar->findChild<QComboBox*>("cbSearchCol");
  ASSERT_EQ(columns->count(), 5);
  EXPECT_EQ(columns->itemText(2), "Address");
  QMetaObject::invokeMethod(bar, "on_cbSearchCol_activated", Q_ARG(int, 4));
  auto* tree = bar->findChild<SearchColSelWidget*>();
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* top = tree->Tree()->topLevelItem(0);
  top->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(handler.Criteria()->columnMask, 0u);
  top->child(1)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(handler.Criteria()->columnMask, 2u);
  EXPECT_EQ(top->checkState(0), Qt::PartiallyChecked);
  top->child(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(top->checkState(0), Qt::Unchecked);
  // The popup closes itself once the focus leaves it.
  QPointer<SearchColSelWidget> guard(tree);
  Text1()->setText("ADDR");
  ASSERT_TRUE(Search(false));
  EXPECT_EQ(handler.ResultModel()->rowCount(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
}
