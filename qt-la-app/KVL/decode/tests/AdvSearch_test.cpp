// The advanced search engine: cell rules as one table of criteria x cells,
// column chains, the one-shot scan in both evaluation modes, and the live
// scan over a table that grows and drops rows.
#include <gtest/gtest.h>

#include <QReadWriteLock>
#include <QStringList>
#include <QThread>
#include <QWriteLocker>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/EnvSettings.h"
#include "decode/AdvSearchThread.h"
#include "decode/LaDecodeReport.h"
#include "decode/SearchCriteria.h"
#include "decode/SearchSource.h"
#include "decode/SearchTree.h"

namespace {

// A stand-in report table: rows of cells, "<none>" marks a cell without a
// value; rows can be appended and dropped under the lock.
class TableSource final : public SearchSource {
 public:
  explicit TableSource(int columns) : columns_(columns) {}
  void AddRow(const QStringList& cells) {
    QWriteLocker locker(&lock_);
    rows_.push_back(cells);
  }
  void DropRows(int n) {
    QWriteLocker locker(&lock_);
    rows_.erase(rows_.begin(), rows_.begin() + n);
    offset_ += n;
  }
  qint64 RowCount() const override { return qint64(rows_.size()); }
  int ColumnCount() const override { return columns_; }
  bool CellText(qint64 row, int column, QString* text) const override {
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns_) return false;
    const QString cell = rows_[size_t(row)].value(column, "<none>");
    if (cell == "<none>") return false;
    *text = cell;
    return true;
  }
  QString ColumnTitle(int column) const override { return QString("C%1").arg(column); }
  bool RowTime(qint64 row, quint64* ps) const override {
    *ps = quint64(row + offset_) * 1000;
    return true;
  }
  qint64 FirstRowOffset() const override { return offset_; }
  QReadWriteLock* ReadLock() const override { return &lock_; }

 private:
  int columns_;
  std::vector<QStringList> rows_;
  qint64 offset_ = 0;
  mutable QReadWriteLock lock_;
};

SearchCriteria Criteria(int mode, int flags, const QString& text) {
  SearchCriteria c;
  c.SetDefaults();
  c.mode = mode;
  c.flags = flags;
  c.SetText(text);
  return c;
}

SearchCriteria Range(int comparison, const QString& low, const QString& high) {
  SearchCriteria c = Criteria(SearchCriteria::Value, comparison | SearchCriteria::kOneColumn, QString());
  c.SetRangeTexts(low, high);
  return c;
}

std::optional<bool> MatchOne(const SearchCriteria& criteria, const QString& cell, bool inRow) {
  TableSource table(1);
  table.AddRow({cell});
  SearchNode root;
  BuildSearchTree(criteria, &root);
  const SearchCursor cursor{&table, 0, 0, false, 1};
  const bool hit = inRow ? MatchCellInRow(&root, cursor, 0) : MatchCell(&root, cursor);
  FreeSearchTree(&root);
  return hit;
}

constexpr int kInsensitive = SearchCriteria::kCaseInsensitive | SearchCriteria::kOneColumn;
constexpr int kSensitive = SearchCriteria::kCaseSensitive | SearchCriteria::kOneColumn;

struct Scan {
  std::vector<std::pair<qint64, int>> hits;
};

Scan RunScan(const TableSource& table, const SearchCriteria& criteria, qint64 row, int column,
             bool collectAll, bool backward) {
  std::atomic<bool> stop{false}, liveEnd{false};
  auto source = std::shared_ptr<const SearchSource>(std::shared_ptr<void>(), &table);
  AdvSearchThread thread(&stop, &liveEnd, source, row, column, collectAll);
  thread.Setup(criteria, backward, false);
  thread.start();
  thread.wait();
  Scan scan;
  for (const SearchHit& h : thread.TakeResults()) scan.hits.push_back({h.row, h.column});
  return scan;
}

}  // namespace

TEST(AdvSearchEngine, CellRulesTable) {
  struct Case {
    const char* name;
    SearchCriteria criteria;
    const char* cell;
    bool cellByCell;
    bool rowByRow;
  };
  const std::vector<Case> cases = {
      {"includes, case folded", Criteria(2, kInsensitive, "ab"), "xABy", true, true},
      {"includes, case sensitive", Criteria(2, kSensitive, "ab"), "xABy", false, false},
      {"regexp includes", Criteria(2, kInsensitive | SearchCriteria::kRegExp, "a.x"), "xABy", false, false},
      {"regexp includes 2", Criteria(2, kInsensitive | SearchCriteria::kRegExp, "b+y"), "xABy", true, true},
      {"regexp whole", Criteria(4, kInsensitive | SearchCriteria::kRegExp, "x.*"), "xABy", true, true},
      {"regexp not whole", Criteria(4, kInsensitive | SearchCriteria::kRegExp, "AB"), "xABy", false, false},
      {"bad regexp", Criteria(2, kInsensitive | SearchCriteria::kRegExp, "(["), "(", false, false},
      {"space fails includes", Criteria(2, kInsensitive, " "), " ", false, false},
      {"space fails not includes", Criteria(3, kInsensitive, "q"), " ", false, false},
      {"space fails not matched", Criteria(5, kInsensitive, "q"), " ", false, false},
      {"not includes", Criteria(3, kInsensitive, "q"), "abc", true, true},
      {"whole", Criteria(4, kInsensitive, "abc"), "ABC", true, true},
      {"not whole", Criteria(5, kInsensitive, "ab"), "ABC", true, true},
      {"not empty on a space", Criteria(0, kInsensitive, ""), " ", true, false},
      {"empty on a space", Criteria(1, kInsensitive, ""), " ", false, true},
      {"not empty on no value", Criteria(0, kInsensitive, ""), "<none>", false, false},
      {"= a", Criteria(6, 1 | SearchCriteria::kOneColumn, "A|b"), "a", true, true},
      {"= B", Criteria(6, 1 | SearchCriteria::kOneColumn, "A|b"), "B", true, true},
      {"= 0b", Criteria(6, 1 | SearchCriteria::kOneColumn, "A|b"), "0b", true, true},
      {"= 0x0B", Criteria(6, 1 | SearchCriteria::kOneColumn, "A|b"), "0x0B", false, false},
      {"!= 1", Criteria(6, 2 | SearchCriteria::kOneColumn, "1&2"), "1", false, false},
      {"!= 2", Criteria(6, 2 | SearchCriteria::kOneColumn, "1&2"), "2", false, false},
      {"!= 3", Criteria(6, 2 | SearchCriteria::kOneColumn, "1&2"), "3", true, true},
      {"> any", Criteria(6, 3 | SearchCriteria::kOneColumn, "10|2"), "5", true, true},
      {"< 10", Criteria(6, 4 | SearchCriteria::kOneColumn, "10"), "F", true, true},
      {"in range 10", Range(5, "10", "20"), "10", false, false},
      {"in range 20", Range(5, "10", "20"), "20", false, false},
      {"in range 11", Range(5, "10", "20"), "11", true, true},
      {"in range 1F", Range(5, "10", "20"), "1F", true, true},
      {"out of range F", Range(6, "10", "20"), "F", true, true},
      {"out of range 21", Range(6, "10", "20"), "21", true, true},
      {"out of range 10", Range(6, "10", "20"), "10", false, false},
      {"bad comparison", Criteria(6, 7 | SearchCriteria::kOneColumn, "1"), "1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*MatchOne(c.criteria, c.cell, false), c.cellByCell);
    EXPECT_EQ(*MatchOne(c.criteria, c.cell, true), c.rowByRow);
  }
}

TEST(AdvSearchEngine, ParseHexValue) {
  struct Case {
    const char* text;
    qint64 value;
    bool ok;
  };
  const Case cases[] = {{" 1A ", 0x1A, true},
                        {"0x1A", 0, false},
                        {"1A h", 0x1A, false},
                        {"12 34", 0x12, false},
                        {"", 0, false},
                        {"ffffffffffffffff", -1, true},
                        {"123456789abcdef01", 0x23456789abcdef01, true}};
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(ParseHexValue(c.text, &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST(AdvSearchEngine, CriteriaTextsAreCutToTheirFields) {
  SearchCriteria c;
  c.SetDefaults();
  c.SetText(QString(100, 'x'));
  EXPECT_EQ(c.Text().size(), 63);
  EXPECT_EQ(c.separator, ',');  // the byte after the text field is untouched
  c.SetRangeTexts(QString(40, '1'), QString(40, '2'));
  EXPECT_EQ(c.LowText(), QString(31, '1'));
  EXPECT_EQ(c.HighText(), QString(31, '2'));
  EXPECT_EQ(c.separator, ',');
}

TEST(AdvSearchEngine, ColumnChainsAndAndOr) {
  TableSource table(3);
  table.AddRow({"A", "B", "x"});
  table.AddRow({"x", "A", "y"});
  table.AddRow({"B", "x", "A"});
  const SearchCriteria andAB =
      Criteria(2, SearchCriteria::kCaseInsensitive | SearchCriteria::kColumnsAnd, "A,B");
  const SearchCriteria orAB =
      Criteria(2, SearchCriteria::kCaseInsensitive | SearchCriteria::kColumnsOr, "A,B");
  const SearchCriteria andEmpty = Criteria(2, SearchCriteria::kCaseInsensitive, "A,");
  using Hits = std::vector<std::pair<qint64, int>>;
  EXPECT_EQ(RunScan(table, andAB, 0, 0, true, false).hits, (Hits{{0, 0}}));
  // OR: a hit where the cell includes A or the next column includes B.
  EXPECT_EQ(RunScan(table, orAB, 0, 0, true, false).hits, (Hits{{0, 0}, {1, 1}, {2, 2}}));
  // The empty second part matches any cell of the next column, also past
  // the last column.
  EXPECT_EQ(RunScan(table, andEmpty, 0, 0, true, false).hits, (Hits{{0, 0}, {1, 1}, {2, 2}}));
  // No column selected: nothing.
  SearchCriteria none = andEmpty;
  none.columnMask = 0;
  EXPECT_TRUE(RunScan(table, none, 0, 0, true, false).hits.empty());
}

class AdvSearchScan : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteEnvSetting(15, GetParam() ? 1 : 0)); }
  void TearDown() override { WriteEnvSetting(15, 1); }
};

TEST_P(AdvSearchScan, FindNextWrapsEndsAndFindsNearestBackward) {
  TableSource table(3);
  table.AddRow({"k", "-", "k"});
  table.AddRow({"-", "k", "-"});
  table.AddRow({"k", "k", "-"});
  const SearchCriteria k = Criteria(4, kInsensitive, "k");
  using Hits = std::vector<std::pair<qint64, int>>;
  // From the last cell of row 0: on at column 0 of row 1.
  EXPECT_EQ(RunScan(table, k, 0, 2, false, false).hits, (Hits{{1, 1}}));
  // From the last cell of the table: nothing.
  EXPECT_TRUE(RunScan(table, k, 2, 2, false, false).hits.empty());
  // Backward from (2, 2): the nearest hit to the left in the same row.
  EXPECT_EQ(RunScan(table, k, 2, 2, false, true).hits, (Hits{{2, 1}}));
  // Backward from (1, 1): the previous row, from its right end.
  EXPECT_EQ(RunScan(table, k, 1, 1, false, true).hits, (Hits{{0, 2}}));
  // Collect-all: every hit in table order.
  EXPECT_EQ(RunScan(table, k, 2, 2, true, true).hits, (Hits{{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 1}}));
  // A start outside the rows ends at once.
  EXPECT_TRUE(RunScan(table, k, 7, 0, false, false).hits.empty());
}

INSTANTIATE_TEST_SUITE_P(CellByCellAndRowByRow, AdvSearchScan, ::testing::Values(false, true));

TEST(AdvSearchEngine, LiveScanFollowsAGrowingTableWithRisingOffset) {
  TableSource table(2);
  std::atomic<bool> stop{false}, liveEnd{false};
  auto source = std::shared_ptr<const SearchSource>(std::shared_ptr<void>(), &table);
  AdvSearchThread thread(&stop, &liveEnd, source, 0, 0, true);
  thread.Setup(Criteria(2, kInsensitive, "hit"), false, true);
  thread.start();
  std::vector<SearchHit> hits;
  auto waitFor = [&](size_t n) {
    for (int spin = 0; spin < 20000 && hits.size() < n; ++spin) {
      for (const SearchHit& h : thread.TakeResults()) hits.push_back(h);
      if (hits.size() < n) QThread::usleep(100);
    }
  };
  // One row at a time, each caught after the scan has caught up.
  for (int i = 0; i < 20; ++i) {
    table.AddRow({"hit", "no"});
    waitFor(size_t(i + 1));
    ASSERT_EQ(hits.size(), size_t(i + 1));
    EXPECT_EQ(hits.back().row, i);
  }
  // The source drops its 25 oldest rows (more than it has scanned): the
  // scan resumes at the new first row and keeps absolute rows.
  for (int i = 20; i < 30; ++i) table.AddRow({i < 25 ? "no" : "hit", "no"});
  table.DropRows(25);
  waitFor(25);
  EXPECT_EQ(hits.size(), 25u);
  EXPECT_EQ(hits.back().row, 29);
  liveEnd.store(true);
  thread.wait();
  for (const SearchHit& h : thread.TakeResults()) hits.push_back(h);
  for (size_t i = 20; i < hits.size(); ++i) EXPECT_GE(hits[i].row, 25);
}

TEST(AdvSearchEngine, DecodeReportIsSearchedUnderItsOwnLock) {
  LaDecodeReport report;
  report.LoadReport("Time,Addr,Data\r\n10,\"Wr 50\",\"01\"\r\n20,\"Rd 51\",\"02\"\r\n30,\"Wr 50\",\"03\"",
                    false, 1000, 0);
  ASSERT_EQ(report.RowCount(), 3);
  QString text;
  ASSERT_TRUE(report.CellText(1, 1, &text));
  EXPECT_EQ(text, report.index(1, 1).data().toString());
  quint64 ps = 0;
  ASSERT_TRUE(report.RowTime(2, &ps));
  EXPECT_EQ(ps, 30000u);
  // A writer holding the lock keeps the scan from reading; the scan finds
  // both rows once it lets go.
  report.ReadLock()->lockForWrite();
  std::atomic<bool> stop{false}, liveEnd{false};
  auto source = std::shared_ptr<const SearchSource>(std::shared_ptr<void>(), &report);
  AdvSearchThread thread(&stop, &liveEnd, source, 0, 0, true);
  thread.Setup(Criteria(2, kInsensitive, "wr 50"), false, false);
  thread.start();
  EXPECT_EQ(thread.CurrentRow(), 0);
  report.ReadLock()->unlock();
  ASSERT_TRUE(thread.wait(10000));
  const QList<SearchHit> hits = thread.TakeResults();
  ASSERT_EQ(hits.size(), 2);
  EXPECT_EQ(hits[0].row, 0);
  EXPECT_EQ(hits[1].row, 2);
  EXPECT_EQ(hits[1].column, 1);
}
