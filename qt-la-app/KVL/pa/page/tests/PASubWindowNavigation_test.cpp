#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>

#include "pa/PAReportRecord.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/records/PAFilterModel.h"

namespace {

const PAProtocolDescriptor kTable[] = {PATestModule::Descriptor(600), PATestModule::Descriptor(2000),
                                       PAProtocolDescriptor{}};

class PAPageNavigation : public ::testing::Test {
 protected:
  PASubWindow* Page(int protocolId) {
    page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, kTable);
    page->ProtocolId = uint(protocolId);
    EXPECT_TRUE(page->SelectContextProtocol());
    page->RebuildResultWindows();
    page->SetModel();
    page->resize(900, 700);
    return page.get();
  }
  // Rows every `step` ns; cell 0 holds the row number unless kinds gives
  // another value; cell 2 (the Data column) holds `bytes` data bytes.
  void AddRows(int table, int n, quint64 step, QMap<int, int> kinds = {}, int bytes = 4) {
    for (int i = 0; i < n; ++i) {
      PAReportRecord row;
      row.timeStamp = quint64(i) * step;
      row.cells[0] = QVariant(quint64(kinds.value(i, i)));
      row.cells[1] = QStringLiteral("rec %1").arg(i);
      QByteArray data(1, char(1));
      for (int b = 0; b < bytes; ++b) data.append(char(b));
      row.cells[2] = data;
      page->AddRecord(table, row);
    }
    page->RefreshTables();
  }
  int Current(int table) { return page->TableView(table)->currentIndex().row(); }

  std::unique_ptr<PASubWindow> page;
};

}  // namespace

TEST_F(PAPageNavigation, ClickingARowMakesItsTableCurrentAndShowsItsDetail) {
  Page(600);
  AddRows(0, 10, 1000, {}, 16);
  AddRows(1, 10, 1000);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  page->SetCurrentTable(1);
  QTableView* view = page->TableView(0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(4, 1)).center());
  EXPECT_EQ(page->CurrentTable(), 0);
  EXPECT_FALSE(page->IsFollowingLatest(0));
  const QString detail = view->model()->index(4, 3).data(Qt::UserRole + 2).toString();
  ASSERT_FALSE(detail.isEmpty());
  QTextDocument expected;
  expected.setHtml(detail);
  EXPECT_EQ(page->Form()->detialEdit->toPlainText(), expected.toPlainText());
  EXPECT_FALSE(expected.toPlainText().trimmed().isEmpty());
  EXPECT_TRUE(view->horizontalHeader()->styleSheet().contains("rgb(0, 0, 220)"));
}

TEST_F(PAPageNavigation, ADoubleClickLandsOnTheOtherTablesRecordAtOrBeforeThatTime) {
  // Table 1 records every 1500 ns, table 0 every 1000 ns.
  struct Case {
    int protocol;
    int clickedRow;  // in table 1
    QMap<int, int> kinds;
    int expected;  // current row of table 0
  };
  const Case cases[] = {
      {600, 2, {}, 3},             // 3000 ns: record 3 exactly
      {600, 3, {}, 4},             // 4500 ns: the last before, record 4
      {2000, 2, {}, 4},            // UFS from its UniPro table: the record after
      {2000, 2, {{3, 75}}, 3},     // unless the match is one of the frames 74..77
      {2000, 2, {{3, 0x14D}}, 3},  // the low byte counts
  };
  for (const Case& c : cases) {
    Page(c.protocol);
    AddRows(0, 20, 1000, c.kinds);
    AddRows(1, 20, 1500);
    page->SetCurrentTable(1);
    page->TableViewDBClicked_Proc(page->TableView(1)->model()->index(c.clickedRow, 0), 1);
    EXPECT_EQ(Current(0), c.expected) << c.protocol << " row " << c.clickedRow;
    EXPECT_EQ(page->CurrentTable(), 1) << "the clicked table stays current";
  }
}

TEST_F(PAPageNavigation, HintsShowOnDataCellsPastRowZeroCutAfterTwentyOneLines) {
  Page(600);
  AddRows(0, 5, 1000, {}, 240);
  PAFilterModel* rows = page->FilterModel(0);
  ASSERT_EQ(rows->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Data"));
  EXPECT_TRUE(page->RowHintText(0, rows->index(0, 3)).isEmpty()) << "row 0 gets no hint";
  EXPECT_TRUE(page->RowHintText(0, rows->index(2, 2)).isEmpty()) << "not a Data column";
  const QString full = rows->index(2, 3).data(Qt::UserRole + 2).toString();
  ASSERT_GT(full.count(QLatin1Char('\n')), 25);
  const QString hint = page->RowHintText(0, rows->index(2, 3));
  EXPECT_TRUE(hint.endsWith(QStringLiteral("\n..."))) << hint.toStdString();
  EXPECT_EQ(hint.count(QLatin1Char('\n')), 21);
  EXPECT_TRUE(full.startsWith(hint.left(hint.size() - 4)));

  Page(600);
  AddRows(0, 5, 1000, {}, 8);
  const QString shortHint = page->RowHintText(0, page->FilterModel(0)->index(1, 3));
  EXPECT_FALSE(shortHint.isEmpty());
  EXPECT_FALSE(shortHint.endsWith(QStringLiteral("...")));
}

TEST_F(PAPageNavigation, KeyCAndCopyPutTheCurrentRowsCellsOnTheClipboard) {
  Page(600);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(page.get(), Qt::Key_C);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "no rows: nothing copied";

  AddRows(0, 5, 1000);
  QTest::keyClick(page.get(), Qt::Key_C);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"))
      << "no current row: nothing copied";

  page->TableView(0)->selectRow(2);
  QAbstractItemModel* rows = page->TableView(0)->model();
  QString expected;
  for (int c = 0; c < rows->columnCount(); ++c) expected += rows->index(2, c).data().toString() + ", ";
  ASSERT_TRUE(expected.contains(QStringLiteral("rec 2")));
  QTest::keyClick(page.get(), Qt::Key_C);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

  QGuiApplication::clipboard()->setText(QString());
  page->ContextActions(0).value(0)->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << "the context menu's Copy";
}
