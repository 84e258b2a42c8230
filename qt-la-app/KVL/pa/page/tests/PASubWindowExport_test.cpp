// Report tables written as TXT and CSV files: header and cells, the CSV
// text form, split parts, Cancel, a volume that fills, the navigator CSV.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

#include "ModalDriver.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"
#include "pa/records/PAFilterModel.h"

namespace {

const PAColumnDescriptor kAbcColumns[] = {
    {1, 2, "Time", 120, 0}, {1, 1, "A", 60, 0}, {1, 1, "B", 60, 0}, {1, 1, "C", 60, 0}, {0, 0, "", 0, 0},
};
int CreateAbc(PAProtocolContext* c, int id) {
  const int views = PATestModule::detail::Create(c, id);
  c->ReplaceColumnTable(kAbcColumns, nullptr);
  return views ? 1 : 0;
}
QList<PTC_STAT*> navItems;
QList<PTC_STAT*>* NavItems(PAProtocolContext*, int) { return &navItems; }
PAProtocolDescriptor Abc(int id) {
  PAProtocolDescriptor d = PATestModule::Descriptor(id);
  d.Create = CreateAbc;
  d.GetStatItems = NavItems;
  return d;
}
const PAProtocolDescriptor kTable[] = {Abc(800), PAProtocolDescriptor{}};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PAPageExport : public ::testing::Test {
 protected:
  void SetUp() override {
    page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, kTable);
    page->ProtocolId = 800;
    ASSERT_TRUE(page->SelectContextProtocol());
    page->RebuildResultWindows();
    page->SetModel();
  }
  void TearDown() override {
    page.reset();
    qDeleteAll(navItems);
    navItems.clear();
  }
  void AddRow(const QString& a, const QString& b, const QString& c) {
    PAReportRecord row;
    row.timeStamp = PAReportRecord::kNoTime;
    row.cells[0] = a;
    row.cells[1] = b;
    row.cells[2] = c;
    page->AddRecord(0, row);
  }
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) AddRow(QString::number(i), QStringLiteral("b"), QStringLiteral("c"));
    page->RefreshTables();
  }
  // The columns A, B and C (entries 1 to 3 of the export columns).
  cPASaveCSVDat Options(const QString& path, bool csv) {
    cPASaveCSVDat d;
    d.strFileName = path;
    d.bCsv = csv;
    d.nTotalRows = page->FilterModel(0)->rowCount();
    d.nTotalColumns = page->ExportColumns().size();
    d.bSaveRange = true;
    d.bColumnRange = true;
    d.nColumnFrom = 1;
    d.nColumnTo = 3;
    return d;
  }
  QStringList Lines(const QString& path) {
    QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(text.endsWith("\r\n"));
    text.chop(2);
    return text.split("\r\n");
  }
  QTemporaryDir dir;
  std::unique_ptr<PASubWindow> page;
};

TEST_F(PAPageExport, TextAndCsvCells) {
  EXPECT_EQ(page->ExportColumns(), (QList<int>{0, 1, 2, 3}));
  AddRow("a", "b", "c");
  AddRow("007", "a,b", "say \"hi\"");
  AddRow(QString::fromUtf8("grüße µs"), "", "x");
  page->RefreshTables();

  const QString txt = dir.filePath("r.txt");
  ASSERT_TRUE(page->SaveReportFiles(Options(txt, false)));
  EXPECT_EQ(Lines(txt), (QStringList{"A,B,C,", "a,b,c", "007,a,b,say \"hi\"", QString::fromUtf8("grüße µs,,x")}));

  const QString csv = dir.filePath("r.csv");
  ASSERT_TRUE(page->SaveReportFiles(Options(csv, true)));
  EXPECT_EQ(Lines(csv), (QStringList{"A,B,C,", "=\"a\",=\"b\",=\"c\"", "=\"007\",\"a,b\",=\"say \"\"hi\"\"\"",
                                     QString::fromUtf8("=\"grüße µs\",=\"\",=\"x\"")}));

  // An independent reader: every row has the three columns, the header the
  // titles and one empty last field, and the unwrapped cells are the texts.
  const char* script = R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))
assert rows[0] == ['A', 'B', 'C', ''], rows[0]
# A spreadsheet cell ="..." comes through the reader as written.
cells = [[c[2:-1].replace('""', '"') if c.startswith('="') else c for c in r] for r in rows[1:]]
assert all(len(r) == 3 for r in rows[1:]), rows
assert cells == [['a', 'b', 'c'], ['007', 'a,b', 'say "hi"'], ['grüße µs', '', 'x']], cells
)";
  QProcess python;
  python.start("python3", {"-c", QString::fromUtf8(script), csv});
  ASSERT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

TEST_F(PAPageExport, SplitPartsEachWithTheirHeader) {
  AddRows(70000);
  cPASaveCSVDat d = Options(dir.filePath("name.csv"), true);
  d.bSaveRange = false;
  d.bSaveSplit = true;
  d.nLinesPerFile = 32000;
  ASSERT_TRUE(page->SaveReportFiles(d));
  const int expected[] = {32000, 32000, 6000};
  for (int part = 0; part < 3; ++part) {
    const QStringList lines = Lines(dir.filePath(QStringLiteral("name_%1.csv").arg(part)));
    ASSERT_EQ(lines.size(), expected[part] + 1) << part;
    EXPECT_EQ(lines.first(), "Time,A,B,C,");
    EXPECT_TRUE(lines[1].contains(QStringLiteral("=\"%1\"").arg(part * 32000))) << lines[1].toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("name_3.csv")));
}

TEST_F(PAPageExport, CancelKeepsTheFinishedLines) {
  AddRows(70000);
  cPASaveCSVDat d = Options(dir.filePath("name.txt"), false);
  d.bSaveRange = false;
  d.bSaveSplit = true;
  d.nLinesPerFile = 32000;
  // The free-space check runs before the header and every 1000 rows.
  int checks = 0;
  page->SetFreeSpaceProbe([&](const QString& path) {
    if (path.endsWith("name_1.txt") && ++checks == 4) page->RequestExportStop();
    return qint64(1) << 40;
  });
  ASSERT_TRUE(page->SaveReportFiles(d));
  EXPECT_EQ(Lines(dir.filePath("name_0.txt")).size(), 32001);
  // The stop came while row 2000 was being written: that line is finished.
  EXPECT_EQ(Lines(dir.filePath("name_1.txt")).size(), 2002);
  EXPECT_FALSE(QFile::exists(dir.filePath("name_2.txt")));
}

TEST_F(PAPageExport, AVolumeThatFillsFailsAndRemovesThePart) {
  AddRows(5000);
  const QString path = dir.filePath("full.csv");
  int checks = 0;
  page->SetFreeSpaceProbe([&](const QString&) { return ++checks > 3 ? qint64(0x9FFFFF) : qint64(1) << 40; });
  QSignalSpy warnings(page.get(), &PASubWindow::sig_ShowWarning);
  WhenModalShown([](QWidget* modal) { modal->close(); });
  EXPECT_FALSE(page->SaveReportFiles(Options(path, true)));
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(warnings[0][0].toString(), "Save to TXT/CSV file");
  EXPECT_EQ(warnings[0][1].toString(), "Failed to save the file!");
}

TEST_F(PAPageExport, TheNavigatorWritesItsTreeWithGrowingPrefixes) {
  auto item = [](const char* name, int group, int v1, int v2) {
    auto* s = new PTC_STAT;
    qstrncpy(s->name, name, sizeof s->name);
    s->group = qint16(group);
    s->value1 = v1;
    s->value2 = v2;
    return s;
  };
  navItems << item("Total", 0, 12, -1);
  const QString path = dir.filePath("nav.csv");
  EXPECT_FALSE(page->SaveNavigatorCsv(path)) << "a single item writes nothing";
  EXPECT_FALSE(QFile::exists(path));
  navItems << item("Frames", 2, 10, 3) << item("Read", 0, 4, -1) << item("Write", 0, 6, -1) << item("Errors", 0, 0, -1);
  ASSERT_TRUE(page->SaveNavigatorCsv(path));
  EXPECT_EQ(ReadAll(path), QByteArray("Total,12\r\nFrames,10,3\r\n ,Read,4\r\n ,Write,6\r\nErrors,0\r\n"));
}

}  // namespace
