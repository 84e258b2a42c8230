// What Save As writes for a capture with channel rows and a bus row is read
// back by the tools its users open it with: Python's csv module the sample
// text, GNU Octave the Matlab script, sigrok-cli the VCD's one-bit wires.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>

#include "la/page/LaSubWindow.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"

namespace {

QString RunTool(const QString& program, const QStringList& args, int* code) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(180000)) {
    *code = -1;
    return QString();
  }
  *code = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

class LaPageSaveAsReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    page_.GenerateDemoCapture(3000, 5);
    // A bus over channels 2 and 3 beside the channel rows.
    CHINFO bus;
    std::memset(static_cast<void*>(&bus), 0, sizeof bus);
    bus.SetName("BUS");
    bus.type = CHINFO::kBus;
    const qint32 channels[] = {2, 3};
    bus.SetChannels(channels, 2);
    bus.height = 40;
    ASSERT_TRUE(page_.Waveform()->onAddLabel(&bus));
    bus.FreeChannels();
  }
  QString Path(const char* name) const { return dir_.filePath(name); }
  // The sample text's rows (header first), split into fields.
  QList<QStringList> TextRows() {
    QFile f(Path("cap.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QStringList> rows;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) rows << QString::fromLatin1(line.trimmed()).split(',');
    return rows;
  }

  LaSubWindow page_;
  QTemporaryDir dir_;
};

TEST_F(LaPageSaveAsReaders, PythonCsvFindsTheHeaderFieldCountOnEveryLine) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 missing (scripts/setup.sh installs it)";
  ASSERT_TRUE(page_.SaveSampleText(Path("cap.txt"), 0, 0, 3)) << page_.LastFileError().toStdString();
  const QList<QStringList> rows = TextRows();
  ASSERT_GT(rows.size(), 100);
  EXPECT_EQ(rows[0].last(), "BUS");
  int code = 0;
  const QString out = RunTool(python,
                              {"-c",
                               "import csv,sys\n"
                               "r=list(csv.reader(open(sys.argv[1],newline='')))\n"
                               "n=len(r[0]); bad=[i for i,x in enumerate(r) if len(x)!=n]\n"
                               "print(n,len(r),len(bad))",
                               Path("cap.txt")},
                              &code);
  ASSERT_EQ(code, 0) << out.toStdString();
  EXPECT_EQ(out.trimmed(), QString("%1 %2 0").arg(rows[0].size()).arg(rows.size()));
}

TEST_F(LaPageSaveAsReaders, OctaveRunsTheMatlabScriptWithEachRowsValuesPerSamplePeriod) {
  const QString octave = QStandardPaths::findExecutable("octave-cli");
  if (octave.isEmpty()) GTEST_SKIP() << "octave-cli missing (scripts/setup.sh installs GNU Octave)";
  ASSERT_TRUE(page_.SaveSampleText(Path("cap.txt"), 0, 0, 3));
  ASSERT_TRUE(page_.SaveMatlabFile(Path("cap.m"), 0, 0, 3)) << page_.LastFileError().toStdString();
  const QList<QStringList> rows = TextRows();
  // Octave prints every row's array, one value per sample period.
  QFile script(Path("show.m"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("source('" + Path("cap.m").toUtf8() +
               "');\nprintf('%d\\n', numel(CH0));\nprintf('%d,', CH0, CH2, BUS);\n");
  script.close();
  int code = 0;
  const QString out = RunTool(octave, {"--no-gui", "-q", "--no-init-file", Path("show.m")}, &code);
  ASSERT_EQ(code, 0) << out.toStdString();
  const QStringList lines = out.trimmed().split('\n');
  ASSERT_GE(lines.size(), 2) << out.toStdString();
  const int n = lines[0].toInt();
  ASSERT_GT(n, 100);
  ASSERT_LE(n, rows.size() - 1);
  const QStringList values = lines[1].split(',', Qt::SkipEmptyParts);
  ASSERT_EQ(values.size(), 3 * n);
  const int ch0 = rows[0].indexOf("CH0"), ch2 = rows[0].indexOf("CH2"), bus = rows[0].indexOf("BUS");
  int mismatches = 0;
  for (int i = 0; i < n && mismatches < 5; ++i) {
    const QStringList& row = rows[i + 1];
    const bool same = values[i] == row[ch0] && values[n + i] == row[ch2] &&
                      values[2 * n + i].toUInt() == row[bus].toUInt(nullptr, 16);
    EXPECT_TRUE(same) << "sample " << i << ": " << row.join(",").toStdString();
    mismatches += !same;
  }
}

TEST_F(LaPageSaveAsReaders, SigrokReadsEveryChannelLevelAtEverySamplePeriod) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) GTEST_SKIP() << "sigrok-cli missing (scripts/setup.sh installs it)";
  ASSERT_TRUE(page_.SaveSampleText(Path("cap.txt"), 0, 0, 3));
  ASSERT_TRUE(page_.SaveVCDFile(Path("cap.vcd"), 0, 0, 0)) << page_.LastFileError().toStdString();
  // sigrok-cli 0.5.2 reads one-bit wires only; the bus's vector goes.
  QFile vcd(Path("cap.vcd"));
  ASSERT_TRUE(vcd.open(QIODevice::ReadOnly));
  QStringList vectors;
  QByteArray wires;
  for (const QByteArray& line : vcd.readAll().split('\n')) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (line.startsWith("$var") && words.size() > 3 && words[2] != "1") {
      vectors << QString::fromLatin1(words[3]);
      continue;
    }
    if (words.size() == 2 && vectors.contains(QString::fromLatin1(words[1]))) continue;
    wires += line + '\n';
  }
  ASSERT_EQ(vectors.size(), 1);
  QFile filtered(Path("wires.vcd"));
  ASSERT_TRUE(filtered.open(QIODevice::WriteOnly));
  filtered.write(wires);
  filtered.close();
  int code = 0;
  const QString out = RunTool(sigrok, {"-i", Path("wires.vcd"), "-I", "vcd", "-O", "csv"}, &code);
  ASSERT_EQ(code, 0) << out.toStdString();
  QStringList samples;
  for (const QString& line : out.split('\n'))
    if (!line.startsWith(';') && !line.startsWith("META") && !line.startsWith("logic") && !line.isEmpty())
      samples << line.trimmed();
  const QList<QStringList> rows = TextRows();
  ASSERT_GE(samples.size(), rows.size() - 1);
  const int channels = rows[0].size() - 2;  // between the time stamp and the bus
  int mismatches = 0;
  for (int i = 1; i < rows.size() && mismatches < 5; ++i) {
    const QString expected = rows[i].mid(1, channels).join(',');
    EXPECT_EQ(samples[i - 1], expected) << "sample " << i - 1;
    mismatches += samples[i - 1] != expected;
  }
}

}  // namespace
