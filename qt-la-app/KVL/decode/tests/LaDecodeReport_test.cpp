// The decode report as a table over the report text a plug-in writes.
#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/EnvSettings.h"
#include "core/ValueFormat.h"
#include "decode/LaDecodeReport.h"
#include "decode/ReportRange.h"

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

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The timestamp option is read from the Options; each test sets it and puts
// the default back.
class LaDecodeReportModes : public ::testing::Test {
 protected:
  void TearDown() override { WriteEnvSetting(LaDecodeReport::kTimestampOption, 1); }
};

TEST_F(LaDecodeReportModes, ClockColumnIsShownAsTimestamp) {
  LaDecodeReport m;
  m.LoadReport("Clock,Addr,Data\r\n1,\"50\",\"A0\"\r\n", false, 1000, 0);
  const QStringList expected = {"Timestamp", "Addr", "Data"};
  ASSERT_EQ(m.columnCount(), 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString(), expected[c]);
}

TEST_F(LaDecodeReportModes, DateTimeAcrossMidnightShowsTheDateOnTheFirstRowOfEachDay) {
  ASSERT_TRUE(WriteEnvSetting(LaDecodeReport::kTimestampOption, 1));
  LaDecodeReport m;
  // 1 ms per sample; the capture starts at 23:59:59.000 local time.
  const qint64 second = 1000;
  m.LoadReport("Clock,Data\r\n0,\"a\"\r\n500,\"b\"\r\n1500,\"c\"\r\n2500,\"d\"\r\n", false, 1000000000, 0);
  const QDateTime start(QDate(2024, 12, 31), QTime(23, 59, 59));
  const qint64 startMs = start.toMSecsSinceEpoch();
  QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
  m.UpdateTimestampMode(&startMs, 200000000);
  EXPECT_EQ(changed.count(), 1) << "the mode changed: every cell is announced";
  EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Timestamp (hh:mm:ss.ms.us.ns)");
  EXPECT_EQ(Cell(m, 0, 0), "23:59:59.000.000.000 (Dec-31-2024)");
  EXPECT_EQ(Cell(m, 1, 0), "23:59:59.500.000.000");
  EXPECT_EQ(Cell(m, 2, 0), "00:00:00.500.000.000 (Jan-01-2025)") << "the first row of the new day";
  EXPECT_EQ(Cell(m, 3, 0), "00:00:01.500.000.000");
  (void)second;
  m.UpdateTimestampMode(nullptr, 0);
  EXPECT_EQ(changed.count(), 1) << "nothing changed";
}

TEST_F(LaDecodeReportModes, SampleCountAndDateTimeWithoutAStart) {
  ASSERT_TRUE(WriteEnvSetting(LaDecodeReport::kTimestampOption, 2));
  LaDecodeReport m;
  // 10 ns per sample: position 100 is 1 us after the reference 0.
  m.LoadReport("Clock,Data\r\n100,\"a\"\r\n", false, 10000, 0);
  m.UpdateTimestampMode(nullptr, 100000000);
  EXPECT_EQ(Cell(m, 0, 0), "100");
  ASSERT_TRUE(WriteEnvSetting(LaDecodeReport::kTimestampOption, 1));
  LaDecodeReport fresh;
  fresh.LoadReport("Clock,Data\r\n100,\"a\"\r\n", false, 10000, 0);
  fresh.UpdateTimestampMode(nullptr, 0);
  EXPECT_EQ(Cell(fresh, 0, 0), FormatTimeValue(1e6, 9, false)) << "no capture start: no date-time";
  ASSERT_TRUE(WriteEnvSetting(LaDecodeReport::kTimestampOption, 0));
  m.UpdateTimestampMode(nullptr, 0);
  EXPECT_EQ(Cell(m, 0, 0), FormatTimeValue(1e6, 9, false));
}

TEST(LaDecodeReportPalette, SeventeenGroupsAndReferencesPastThePalette) {
  // Group j is written as two colours; group 16 (the 17th) must be ignored.
  QByteArray header = "||";
  for (int j = 0; j < 17; ++j) header += QByteArray::number(0x10 + j, 16).rightJustified(6, '0') + "0000FF";
  LaDecodeReport m;
  m.LoadReport(header + "||Clock,A,B,C\r\n|@1EWXvv|@0,\"a\",\"b\",\"c\"\r\n", true, 1, 0);
  ASSERT_EQ(m.rowCount(), 1);
  const QColor red(Qt::red);
  EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QColor>(), red)
      << "entry 1: group 0's background";
  EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0x17, 0, 0)) << "entry 14";
  EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black))
      << "W names entry 32";
  EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white))
      << "X ends the pairs";
  // "vv" is entry 31, which group 15 filled: its background is red (0000FF).
  EXPECT_EQ(m.data(m.index(0, 2), Qt::ForegroundRole).value<QColor>(), red);
}

class LaDecodeReportSave : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder_.path() + "/" + name; }
  QTemporaryDir folder_;
};

// Rows at 1 us steps (1000 ps per sample), cells with an escaped comma, an
// escaped quote, a backslash and an empty cell.
const QByteArray kSaveReport =
    "||000000FFFFFF||Clock,Addr,Data\r\n"
    "|@000000|@1000,\"50\",\"a\\,b\"\r\n"
    "2000,\"51\",\"x\\\"y\"\r\n"
    "3000,\"52\",\"c\\\\d\"\r\n"
    "4000,\"53\",\r\n";

TEST_F(LaDecodeReportSave, CsvQuotesCommasAndMarksOtherCellsAsText) {
  LaDecodeReport m;
  m.LoadReport(kSaveReport, true, 1000, 0);
  ReportRange range;
  range.options = ReportRange::kTimeColumn | ReportRange::kUnit;
  double progress = 0;
  ASSERT_TRUE(m.SaveCsv(Path("r.csv"), &range, &progress));
  EXPECT_EQ(m.SaveStatus(), LaDecodeReport::Saved);
  EXPECT_DOUBLE_EQ(progress, 1.0);
  const QList<QByteArray> lines = ReadFile(Path("r.csv")).split('\n');
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], "Timestamp,Addr,Data");
  EXPECT_EQ(lines[1], "=\"1000000 ps\",=\"50\",\"a,b\",") << "the escaped comma is quoted, unescaped";
  EXPECT_EQ(lines[2], "=\"2000000 ps\",=\"51\",=\"x\"\"y\",");
  EXPECT_EQ(lines[3], "=\"3000000 ps\",=\"52\",=\"c\\d\",");
}

TEST_F(LaDecodeReportSave, TextKeepsTheLineWithoutBackslashes) {
  LaDecodeReport m;
  m.LoadReport(kSaveReport, true, 1000, 0);
  ReportRange range;
  range.options = ReportRange::kTimeColumn | ReportRange::kSeconds;
  ASSERT_TRUE(m.SaveText(Path("r.txt"), &range, nullptr));
  const QList<QByteArray> lines = ReadFile(Path("r.txt")).split('\n');
  EXPECT_EQ(lines[0], "Timestamp,Addr,Data\r");
  EXPECT_EQ(lines[1], FormatTimeStampSeconds(1000000, false).toUtf8() + ",\"50\",\"a,b\"\r");
  // Without the time column, from the first written column on.
  range.options = 0;
  range.firstColumn = 2;
  range.noHeader = 1;
  ASSERT_TRUE(m.SaveText(Path("r2.txt"), &range, nullptr));
  EXPECT_EQ(ReadFile(Path("r2.txt")).split('\n')[0], "\"a,b\"\r");
}

TEST_F(LaDecodeReportSave, NothingToSaveAndUnwritablePaths) {
  LaDecodeReport m;
  m.LoadReport("Clock,Data\r\n", false, 1, 0);
  EXPECT_FALSE(m.SaveCsv(Path("empty.csv"), nullptr, nullptr));
  EXPECT_EQ(m.SaveStatus(), LaDecodeReport::NothingToSave);
  EXPECT_FALSE(QFile::exists(Path("empty.csv")));
  m.LoadReport(kSaveReport, true, 1000, 0);
  EXPECT_FALSE(m.SaveText(Path("no/such/folder.txt"), nullptr, nullptr));
  EXPECT_EQ(m.SaveStatus(), LaDecodeReport::CannotOpen);
}

TEST_F(LaDecodeReportSave, RowRangesByRowsAndByCursors) {
  LaDecodeReport m;
  m.LoadReport(kSaveReport, true, 1000, 0);
  DecodeTimeMarks marks;
  marks.cursor[0] = 1500 * 1000;  // A between rows 0 and 1
  marks.cursor[1] = 3000 * 1000;  // B on row 2
  struct Case {
    quint8 rowsGiven, byCursor;
    quint32 mode, start, end;
    qint64 length;
    int first, last;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 3},                                    // everything
      {1, 0, 0, 1, 2, 0, 1, 2},                                    // rows given
      {0, 1, 0, 'A', 'B', 0, 1, 2},                                // A to B: the row before A is left out
      {0, 1, 0, 'B', 'A', 0, 1, 2},                                // swapped cursors
      {0, 1, ReportRange::kEndIsLength, 'A', 0, 1500000, 1, 2},    // A plus 1.5 us
      {0, 1, 1 | ReportRange::kEndIsLength, 1, 0, 2000000, 1, 3},  // row 1 plus 2 us
  };
  for (const Case& c : cases) {
    ReportRange range;
    range.rowsGiven = c.rowsGiven;
    range.byCursor = c.byCursor;
    range.rangeMode = c.mode;
    range.start = c.start;
    range.end = c.end;
    range.length = c.length;
    range.cursors = &marks;
    range.defaultLastRow = 3;
    int first = -1, last = -1;
    m.ExportRowRange(&range, &first, &last);
    EXPECT_EQ(first, c.first) << c.start << "-" << c.end;
    EXPECT_EQ(last, c.last) << c.start << "-" << c.end;
  }
  EXPECT_EQ(m.FindRowAtTime(0), 0);
  EXPECT_EQ(m.FindRowAtTime(2500 * 1000), 1);
  EXPECT_EQ(m.FindRowAtTime(9000 * 1000), 3);
}

// An independent reader: python3's csv module, with the spreadsheet's
// reading of ="..." cells, gives back what the model shows.
TEST_F(LaDecodeReportSave, PythonReadsTheCsvBackAsTheModelShowsIt) {
  LaDecodeReport m;
  m.LoadReport(kSaveReport, true, 1000, 0);
  ReportRange range;
  range.options = 0;  // without the time column
  ASSERT_TRUE(m.SaveCsv(Path("r.csv"), &range, nullptr));
  const char* script =
      "import csv,sys\n"
      "for row in csv.reader(open(sys.argv[1], newline='')):\n"
      "    cells = []\n"
      "    for c in row[:-1] if row and row[-1] == '' else row:\n"
      "        if c.startswith('=\"') and c.endswith('\"'): c = c[2:-1].replace('\"\"', '\"')\n"
      "        cells.append(c)\n"
      "    print('|'.join(cells))\n";
  QProcess python;
  python.start("python3", {"-c", script, Path("r.csv")});
  ASSERT_TRUE(python.waitForFinished(30000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), m.rowCount() + 1);
  EXPECT_EQ(lines[0], "Addr|Data");
  for (int r = 0; r < m.rowCount(); ++r) EXPECT_EQ(lines[r + 1], Cell(m, r, 1) + "|" + Cell(m, r, 2)) << r;
}

}  // namespace
