#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoActivityScope.h"
#include "dso/link/DsoCommandLog.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class DsoCommandLogTest : public DsoTestBench {
 protected:
  DsoCommandLog& log = DsoCommandLog::Instance();
};

QStringList fileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(bytes.contains('\r')) << "line ends are LF";
  return QString::fromUtf8(bytes).split('\n');
}

TEST_F(DsoCommandLogTest, RecordsNothingWhileDisabledAndNothingLaterFromThatTime) {
  QSettings().remove("DsoStack/LogEnabled");
  log.ResetForTest();
  EXPECT_FALSE(log.IsEnabled());
  log.LogCommand("TCPIP::1.2.3.4::INSTR", "*IDN?");
  log.LogReply("TCPIP::1.2.3.4::INSTR", "x", 1);
  log.LogData("TCPIP::1.2.3.4::INSTR", "0123456789012345678901234567890123", 34);
  log.LogNote("(visa)", "note");
  EXPECT_EQ(log.Count(), 0);
  log.SetEnabled(true);
  EXPECT_EQ(log.Count(), 0);
  EXPECT_TRUE(QSettings().value("DsoStack/LogEnabled").toBool());
  // The switch is read from the store once per process.
  log.ResetForTest();
  EXPECT_TRUE(log.IsEnabled());
}

TEST_F(DsoCommandLogTest, KeepsTheLatestTwentyThousandEntries) {
  for (int i = 0; i < DsoCommandLog::kMaxEntries + 1; ++i) log.LogNote("src", QString::number(i));
  EXPECT_EQ(log.Count(), DsoCommandLog::kMaxEntries);
  const QList<DsoLogEntry> entries = log.Entries();
  EXPECT_EQ(entries.first().text, "1");
  EXPECT_EQ(entries.last().text, "20000");
}

TEST_F(DsoCommandLogTest, EscapesAndCutsTexts) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {"ABC\r\n", "ABC\\r\\n"},
      {"C:\\dir", "C:\\\\dir"},
      {"a\tb", "a\\tb"},
      {"\\n", "\\\\n"},  // a backslash followed by n stays two characters
      {QString(600, 'x'), QString(512, 'x') + "...<truncated>"},
  };
  for (const Case& c : cases) EXPECT_EQ(DsoCommandLog::EscapeText(c.in), c.out) << c.in.toStdString();
  // The cut comes before escaping, so a cut text of line feeds grows.
  EXPECT_EQ(DsoCommandLog::EscapeText(QString(600, '\n')).size(), 1024 + 14);
}

TEST_F(DsoCommandLogTest, SummarisesBinaryBlocks) {
  const char five[] = {0x01, 0x02, 0x0A, static_cast<char>(0xFF), 0x10};
  EXPECT_EQ(DsoCommandLog::DataSummary(five, 5), "5 bytes  [01 02 0a ff 10]");
  char twenty[20];
  for (int i = 0; i < 20; ++i) twenty[i] = static_cast<char>(i);
  EXPECT_EQ(DsoCommandLog::DataSummary(twenty, 20),
            "20 bytes  [00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f ...]");
  EXPECT_EQ(DsoCommandLog::DataSummary(nullptr, 7), "7 bytes");
  log.LogData("src", five, 5);
  log.LogReply("src", nullptr, 3);
  log.LogReply("src", "x", -1);
  ASSERT_EQ(log.Count(), 3);
  EXPECT_EQ(log.Entries()[0].direction, DsoLogEntry::Data);
  EXPECT_EQ(log.Entries()[1].text, "<no reply>");
  EXPECT_EQ(log.Entries()[2].text, "<no reply>");
}

TEST_F(DsoCommandLogTest, ExportsTextWithItsHeaderAndColumns) {
  const QString path = tables_.file("log.txt");
  QString error = "stale";
  EXPECT_FALSE(log.ExportText(path, error));
  EXPECT_EQ(error, "The log is empty, nothing to export.");
  EXPECT_FALSE(QFileInfo::exists(path));

  log.LogCommand("COM3", "*IDN?\r\n");
  log.LogNote("TCPIP0::192.168.100.200::inst0::INSTR", "long source");
  ASSERT_TRUE(log.ExportText(path, error));
  EXPECT_TRUE(error.isEmpty());
  const QStringList lines = fileLines(path);
  ASSERT_GE(lines.size(), 8);
  EXPECT_EQ(lines[0], "# Ziziderov DSO Stack command log");
  EXPECT_TRUE(lines[1].startsWith("# exported: "));
  EXPECT_EQ(lines[2], "# entries : 2");
  EXPECT_EQ(lines[3], "#");
  EXPECT_EQ(lines[4], "# time         dir  context                command / reply");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6].mid(12), "  TX    COM3                  *IDN?\\r\\n");
  EXPECT_EQ(lines[7].mid(12), "  ----  TCPIP0::192.168.100.200::inst0::INSTR  long source");

  EXPECT_FALSE(log.ExportText(tables_.file("missing/dir/log.txt"), error));
  EXPECT_EQ(error, "Cannot write to file: " + tables_.file("missing/dir/log.txt"));
}

class RecordingObserver : public IDsoActivityObserver {
 public:
  void OnActivityStarted() override { ++started; }
  int started = 0;
};

TEST_F(DsoCommandLogTest, NestedScopesRecordTheOuterOperationOnce) {
  DsoActivityMonitor& monitor = DsoActivityMonitor::Instance();
  RecordingObserver observer;
  monitor.SetObserver(&observer);
  monitor.SetStage("capture setup");
  EXPECT_EQ(monitor.CurrentElapsedMs(), -1);
  EXPECT_EQ(monitor.Current().elapsedMs, -1);
  {
    DsoActivityScope outer("TCPIP::1.2.3.4::INSTR", QString(), "*IDN?");
    EXPECT_TRUE(monitor.IsBusy());
    EXPECT_GE(monitor.CurrentElapsedMs(), 0);
    {
      DsoActivityScope inner("TCPIP::1.2.3.4::INSTR", "inner", "(reading reply)");
      inner.SetResult(true, "5 bytes");
    }
    outer.SetResult(true, "sent");
  }
  { DsoActivityScope failed("COM1", "read", "(reading 10 bytes of waveform)"); }
  monitor.SetObserver(nullptr);
  EXPECT_EQ(observer.started, 2);
  EXPECT_FALSE(monitor.IsBusy());
  EXPECT_EQ(monitor.CurrentElapsedMs(), -1);
  const QList<DsoActivityRecord> history = monitor.History();
  ASSERT_EQ(history.size(), 2);
  EXPECT_EQ(history[0].stage, "capture setup");
  EXPECT_EQ(history[0].command, "*IDN?");
  EXPECT_TRUE(history[0].ok);
  EXPECT_EQ(history[0].result, "sent");
  EXPECT_GE(history[0].elapsedMs, 0);
  EXPECT_FALSE(history[1].ok);
  EXPECT_TRUE(history[1].result.isEmpty());
  EXPECT_EQ(history[1].stage, "read");
  // A stale id changes nothing.
  monitor.End(12345, true, "stale");
  EXPECT_EQ(monitor.History().size(), 2);
}

TEST_F(DsoCommandLogTest, HistoryKeepsTheLatestTwoHundred) {
  DsoActivityMonitor& monitor = DsoActivityMonitor::Instance();
  for (int i = 0; i < DsoActivityMonitor::kMaxHistory + 1; ++i) {
    DsoActivityScope scope("r", "s", QString::number(i));
    scope.SetResult(true, QString());
  }
  const QList<DsoActivityRecord> history = monitor.History();
  ASSERT_EQ(history.size(), DsoActivityMonitor::kMaxHistory);
  EXPECT_EQ(history.first().command, "1");
  EXPECT_EQ(history.last().command, "200");
}

TEST_F(DsoCommandLogTest, CsvQuotesOnlyWhatNeedsIt) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "two  lines"},
      {"x\n,y", "\"x ,y\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DsoActivityMonitor::CsvField(c.in), c.out) << c.in.toStdString();
}

TEST_F(DsoCommandLogTest, ExportsTheHistoryAsCsv) {
  DsoActivityMonitor& monitor = DsoActivityMonitor::Instance();
  const QString path = tables_.file("activity.csv");
  QString error;
  ASSERT_TRUE(monitor.ExportCsv(path, error));
  EXPECT_EQ(fileLines(path), QStringList({"No,Started,Stage,Resource,Command,ElapsedMs,Ok,Result", ""}));
  {
    DsoActivityScope scope("TCPIP::a::INSTR", "stage, one", ":WAV:DATA?");
    scope.SetResult(true, "10 bytes");
  }
  ASSERT_TRUE(monitor.ExportCsv(path, error));
  const QStringList lines = fileLines(path);
  ASSERT_EQ(lines.size(), 3);
  const QStringList fields = lines[1].split(',');
  EXPECT_EQ(fields[0], "1");
  EXPECT_EQ(fields[2], "\"stage");
  EXPECT_TRUE(lines[1].endsWith(",\"stage, one\",TCPIP::a::INSTR,:WAV:DATA?," +
                                QString::number(monitor.History()[0].elapsedMs) + ",1,10 bytes"));
  EXPECT_FALSE(monitor.ExportCsv(tables_.file("no/such/dir.csv"), error));
  EXPECT_TRUE(error.startsWith("Cannot write " + tables_.file("no/such/dir.csv") + ": "));
}

}  // namespace
