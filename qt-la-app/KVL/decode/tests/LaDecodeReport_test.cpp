// The decode report as a table over the report text a plug-in writes.
#include <gtest/gtest.h>

#include <QColor>

#include "decode/LaDecodeReport.h"
#include "core/ValueFormat.h"

namespace {

QString Cell(const LaDecodeReport& m, int row, int column, int role = Qt::DisplayRole) {
  return m.data(m.index(row, column), role).toString();
}

// Two palette groups (black on white, red text on yellow) and rows with
// "|@" references, "||" colours or none.
const QByteArray kReport =
    "||000000FFFFFF0000FF00FFFF||Clock,Status,,Data^:Byte\r\n"
    "|@0123|@20,\"Start\",\"a\\,b\",\"\\\\\"\r\n"
    "||0000FF00FFFF000000FFFFFF|@1000,\"x\\\"y\",\"c\\\\d\",\"e\"\r\n"
    "30,\"plain\",,\"last\"\r\n";

TEST(LaDecodeReport, IndexesColumnsRowsCellsAndColours) {
  LaDecodeReport m;
  m.LoadReport(kReport, true, 10000, 50000);
  ASSERT_EQ(m.columnCount(), 3) << "empty names are skipped";
  ASSERT_EQ(m.rowCount(), 3);
  EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Timestamp");
  EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Data\nByte");
  EXPECT_EQ(m.headerData(1, Qt::Vertical).toInt(), 2);

  struct Case {
    int row, column;
    QString text;
  };
  const Case cases[] = {
      {0, 1, "Start"}, {0, 2, "a,b"}, {1, 1, "x\"y"}, {1, 2, "c\\d"}, {2, 1, "plain"}, {2, 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(m, c.row, c.column), c.text) << c.row << "," << c.column;
  // The time column: position x ps per sample - reference.
  EXPECT_EQ(Cell(m, 0, 0), FormatTimeValue(20 * 10000 - 50000, 9, false));
  EXPECT_EQ(m.data(m.index(1, 0), LaDecodeReport::kPositionRole).toLongLong(), 1000);
  EXPECT_EQ(m.data(m.index(1, 0), LaDecodeReport::kTimeRole).toLongLong(), 1000 * 10000);
  EXPECT_EQ(m.data(m.index(1, 1), LaDecodeReport::kTimeRole).toLongLong(), -1);

  auto colours = [&](int row, int column) {
    return std::make_pair(m.data(m.index(row, column), Qt::ForegroundRole).value<QColor>(),
                          m.data(m.index(row, column), Qt::BackgroundRole).value<QColor>());
  };
  EXPECT_EQ(colours(0, 0), std::make_pair(QColor(Qt::black), QColor(Qt::white))) << "pair 01";
  EXPECT_EQ(colours(0, 1), std::make_pair(QColor(Qt::red), QColor(Qt::yellow))) << "pair 23";
  EXPECT_EQ(colours(0, 2), std::make_pair(QColor(Qt::black), QColor(Qt::white))) << "past the prefix";
  EXPECT_EQ(colours(1, 0), std::make_pair(QColor(Qt::red), QColor(Qt::yellow))) << "\"||\" colours itself";
  EXPECT_EQ(colours(2, 1), std::make_pair(QColor(Qt::black), QColor(Qt::white))) << "no prefix";
}

TEST(LaDecodeReport, EdgesOfTheText) {
  LaDecodeReport m;
  m.LoadReport("A,B\n1,\"x\"\n2,\"y\"", false, 1, 0);
  EXPECT_EQ(m.rowCount(), 2) << "a last row without a line end";
  EXPECT_EQ(Cell(m, 1, 1), "y");
  static const char text[] = "A,B\r\n1,\"x\"\r\n\0garbage";
  m.LoadReport(QByteArray(text, sizeof(text) - 1), false, 1, 0);
  EXPECT_EQ(m.rowCount(), 1) << "a closing zero byte ends the text";
  m.LoadReport("A,B\r\n", false, 1, 0);
  EXPECT_EQ(m.rowCount(), 0);
  EXPECT_EQ(m.columnCount(), 2);
  EXPECT_EQ(Cell(m, 0, 1), "") << "outside the rows";
  m.ClearReport();
  EXPECT_EQ(m.rowCount(), 0);
  EXPECT_EQ(m.columnCount(), 0);
  m.LoadReport(QByteArray(), false, 0, 0);
  EXPECT_EQ(m.columnCount(), 0);
  m.LoadReport("||00", true, 1, 0);
  EXPECT_EQ(m.rowCount(), 0) << "a cut colour header";
}

}  // namespace
