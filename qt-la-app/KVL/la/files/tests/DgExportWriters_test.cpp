#include "device/wfm/WfmDataStore.h"
#include "la/files/DgRunRules.h"
#include "la/files/WriteDgPatternFile.h"
#include "la/files/WriteDgWaveformFile.h"
#include "la/files/WritePgVectorFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
struct Rec {
  quint64 t;
  std::vector<uchar> bytes;
};

void Fill(WfmDataStore& s, int bits, const std::vector<Rec>& recs) {
  s.Create();
  s.SetSampleBits(bits);
  for (const Rec& r : recs) s.AppendSample(r.t, r.bytes.data(), int(r.bytes.size()));
}

// The store of the examples: 01 00 from 0, 03 00 from 100 ns, closing at 300 ns.
void ThreeRecords(WfmDataStore& s) { Fill(s, 16, {{0, {1, 0}}, {100000, {3, 0}}, {300000, {3, 0}}}); }

DG_EXPORT_OPTION Option100MHz() {
  DG_EXPORT_OPTION o;
  o.startTime = 0;
  o.endTime = ~quint64(0);
  o.workFrequency = 100000000;
  o.channelCount = 16;
  return o;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Repeat(const QByteArray& line, int n) {
  QByteArray out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

QList<QByteArray> Lines(const QByteArray& text, const char* end) {
  QList<QByteArray> lines;
  int at = 0;
  for (int next; (next = text.indexOf(end, at)) >= 0; at = next + int(strlen(end)))
    lines << text.mid(at, next - at);
  lines << text.mid(at);
  return lines;
}

class DgExportWriters : public ::testing::Test {
 protected:
  QString Path(const char* name) { return dir.filePath(name); }
  QTemporaryDir dir;
  WfmDataStore store;
  DG_CONVERT_INFO info;
  std::atomic<double> progress{0};
  std::atomic<bool> abortFlag{false};
};

TEST_F(DgExportWriters, PatternFileOfTheThreeRecordExampleMatchesByteForByte) {
  ThreeRecords(store);
  DG_EXPORT_OPTION o = Option100MHz();
  ASSERT_TRUE(WriteDgPatternFile(Path("a.dgv"), store, o, &progress, &abortFlag, &info));
  const QByteArray one = "\tNP\t0\t\t01h\t00h\r\n", three = "\tNP\t0\t\t03h\t00h\r\n";
  const QByteArray expected =
      "INPUTS DG_CMD:-2,DG_PARA:-1,Data[7..0]:7..0,Data[15..8]:15..8;\r\n"
      "DataRate 100Mbps;\r\n"
      "VOLTAGE 2.5,3.3,3.3,3.3,3.3,3.3,3.3,1.6;\r\n"
      "PATTERN\r\n//DG_CMD, DG_PARA, ,Data[7..0],Data[15..8];\r\n" +
      Repeat(one, 20) + Repeat(three, 26) + "\tWE\t0\t\t03h\t00h\r\n;";
  EXPECT_EQ(ReadAll(Path("a.dgv")), expected);
  EXPECT_EQ(progress.load(), 1.0);

  o.timestampMode = 1;
  ASSERT_TRUE(WriteDgPatternFile(Path("b.dgv"), store, o, &progress, &abortFlag, &info));
  const QByteArray body = ReadAll(Path("b.dgv"));
  EXPECT_TRUE(
      body.contains(Repeat(one, 10) + "\tRP\t6\t\t01h\t00h\r\n\tRP\t16\t\t03h\t00h\r\n" + Repeat(three, 6)));
}

TEST_F(DgExportWriters, PatternFileDeclaresGroupsBelowTheChannelCount) {
  ThreeRecords(store);
  const struct { int channels, groups; } cases[] = {{16, 2}, {64, 8}, {9, 1}};
  for (const auto& c : cases) {
    DG_EXPORT_OPTION o = Option100MHz();
    o.channelCount = c.channels;
    ASSERT_TRUE(WriteDgPatternFile(Path("g.dgv"), store, o, &progress, &abortFlag, &info));
    const QList<QByteArray> lines = Lines(ReadAll(Path("g.dgv")), "\r\n");
    EXPECT_EQ(lines[0].count(":"), c.groups + 2) << c.channels;
    EXPECT_EQ(lines[4].count("Data["), c.groups) << c.channels;
  }
}

// A run of n periods of 01 at 100 MHz, then one period of 02.
void OneRun(WfmDataStore& s, quint64 periods) {
  Fill(s, 8, {{0, {1}}, {periods * 10000, {2}}, {periods * 10000 + 10000, {2}}});
}

TEST_F(DgExportWriters, PatternFileRunForms) {
  const struct {
    const char* name;
    quint64 periods;
    bool stamped;
    int idleUs;
    QByteArray expectedBody;  // the body lines, after the 10 preamble lines
  } cases[] = {
      {"5 stamped vectors: one repeat line", 5, true, -1, "\tRP\t1\t\t01h\r\n"},
      {"4 stamped vectors: four plain lines", 4, true, -1, Repeat("\tNP\t0\t\t01h\r\n", 4)},
      {"1,000,000 stamped vectors: two repeat lines", 1000000, true, -1,
       "\tRP\t524288\t\t01h\r\n\tRP\t475708\t\t01h\r\n"},
      {"loop form of 1,000,004", 1000004, false, 0,
       "\tNP\t0\t\t01h\r\n\tLC\t66666\t\t01h\r\n" + Repeat("\tNP\t0\t\t01h\r\n", 2) + ":A0\r\n" +
           Repeat("\tNP\t0\t\t01h\r\n", 14) + "\tLP\tA0\t\t01h\r\n" + Repeat("\tNP\t0\t\t01h\r\n", 10)},
      {"idle run of 11 with a 0 us threshold stays plain", 11, false, 0, Repeat("\tNP\t0\t\t01h\r\n", 11)},
  };
  for (const auto& c : cases) {
    OneRun(store, c.periods);
    DG_EXPORT_OPTION o = Option100MHz();
    o.channelCount = 8;
    o.timestampMode = c.stamped;
    o.idleThresholdUs = c.idleUs;
    ASSERT_TRUE(WriteDgPatternFile(Path("r.dgv"), store, o, &progress, &abortFlag, &info)) << c.name;
    const QByteArray text = ReadAll(Path("r.dgv"));
    const QByteArray preamble = Repeat("\tNP\t0\t\t01h\r\n", 10);
    const int bodyAt = text.indexOf(preamble) + preamble.size();
    // The last run carries 02 for one period: it ends the body.
    const int tailAt = text.indexOf("\tNP\t0\t\t02h\r\n", bodyAt);
    ASSERT_GT(tailAt, bodyAt) << c.name;
    EXPECT_EQ(text.mid(bodyAt, tailAt - bodyAt), c.expectedBody) << c.name;
  }
}

TEST_F(DgExportWriters, PatternFileLabelsCountFromA0AndTailFollowsRepeat) {
  Fill(store, 8, {{0, {1}}, {200000, {2}}, {400000, {1}}, {600000, {1}}});
  DG_EXPORT_OPTION o = Option100MHz();
  o.channelCount = 8;
  o.idleThresholdUs = 0;
  for (int repeat = 0; repeat < 2; ++repeat) {
    o.repeatOutput = quint8(repeat);
    ASSERT_TRUE(WriteDgPatternFile(Path("l.dgv"), store, o, &progress, &abortFlag, &info));
    const QByteArray text = ReadAll(Path("l.dgv"));
    EXPECT_TRUE(text.contains(":A0\r\n") && text.contains(":A1\r\n") && text.contains(":A2\r\n"));
    const QList<QByteArray> lines = Lines(text, "\r\n");
    const int last = lines.size() - 1;
    EXPECT_EQ(lines[last], ";");
    EXPECT_TRUE(lines[last - 1].startsWith("\tWE"));
    EXPECT_TRUE(lines[last - 2].startsWith("\tNP"));
    EXPECT_EQ(lines[last - 3].startsWith("\tJP"), repeat == 1);
    const int plainTail = 5;
    for (int k = 0; k < plainTail; ++k) EXPECT_TRUE(lines[last - 3 - repeat - k].startsWith("\tNP")) << k;
    EXPECT_TRUE(lines[last - 3 - repeat - plainTail].startsWith("\tLP"));
  }
}

TEST_F(DgExportWriters, PgVectorFileOfTheThreeRecordExampleMatchesByteForByte) {
  ThreeRecords(store);
  ASSERT_TRUE(WritePgVectorFile(Path("a.pgv"), store, Option100MHz(), &progress, &abortFlag, &info));
  const QByteArray expected =
      "INPUTS PG_Function DATA;\nASSIGN DATA 15..0\nRADIX AUTO;\nFREQUENCYMODE  ;\n"
      "FREQUENCY 100MHz;\nPATTERN\n8FFh 1h\n2FFh 1h\n900h 1h\n" +
      Repeat("000h 1h\n", 14) + Repeat("000h 3h\n", 25) + ";";
  EXPECT_EQ(ReadAll(Path("a.pgv")), expected);
}

TEST_F(DgExportWriters, PgVectorValueMasksAndTakesEightBytes) {
  const uchar wide[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34};
  EXPECT_EQ(PgVectorValue(wide, 10, 50), (quint64(1) << 50) - 1);
  EXPECT_EQ(PgVectorValue(wide, 10, 128), ~quint64(0));
  const uchar two[2] = {0x34, 0x12};
  EXPECT_EQ(PgVectorValue(two, 2, 16), 0x1234u);
  EXPECT_EQ(PgVectorValue(two, 2, 8), 0x34u);
}

TEST_F(DgExportWriters, PgVectorLoopForms) {
  const struct {
    const char* name;
    quint64 periods;
    QByteArray expectedBody;
  } cases[] = {
      {"11 periods: plain", 11, Repeat("000h 1h\n", 11)},
      {"12 periods: plain, a loop counter would be negative", 12, Repeat("000h 1h\n", 12)},
      {"1,000,011 periods: Q 16, R 62500", 1000011,
       Repeat("000h 1h\n", 5) + "2F4h 1h\n422h 1h\n" + Repeat("000h 1h\n", 18) +
           "81Fh 1h\n200h 1h\n300h 1h\n"},
  };
  for (const auto& c : cases) {
    OneRun(store, c.periods);
    DG_EXPORT_OPTION o = Option100MHz();
    o.channelCount = 8;
    o.idleThresholdUs = 0;
    ASSERT_TRUE(WritePgVectorFile(Path("l.pgv"), store, o, &progress, &abortFlag, &info)) << c.name;
    const QByteArray text = ReadAll(Path("l.pgv"));
    const QByteArray head = "900h 1h\n" + Repeat("000h 1h\n", 4);
    const int bodyAt = text.indexOf(head) + head.size();
    const int tailAt = text.indexOf("000h 2h\n", bodyAt);
    EXPECT_EQ(text.mid(bodyAt, tailAt - bodyAt), c.expectedBody) << c.name;
  }
}

TEST_F(DgExportWriters, PgVectorRepeatTail) {
  ThreeRecords(store);
  DG_EXPORT_OPTION o = Option100MHz();
  o.repeatOutput = 1;
  ASSERT_TRUE(WritePgVectorFile(Path("t.pgv"), store, o, &progress, &abortFlag, &info));
  EXPECT_TRUE(ReadAll(Path("t.pgv"))
                  .endsWith(Repeat("000h 3h\n", 5) + "813h 3h\n200h 3h\n100h 3h\n000h 3h\n000h 3h\n;"));
}

TEST(DgRunRules, PeriodsRunLengthsAndRange) {
  DG_EXPORT_OPTION o = Option100MHz();
  const quint64 P = DgRunRules::OutputPeriod(o);
  EXPECT_EQ(P, 10000u);
  EXPECT_EQ(DgRunRules::RunLength(0, 25000000, P), 2500u);
  EXPECT_EQ(DgRunRules::RunLength(0, 14999, P), 1u);
  EXPECT_EQ(DgRunRules::RunLength(0, 15000, P), 2u);
  EXPECT_EQ(DgRunRules::RunLength(500, 500, P), 0u);
  EXPECT_EQ(DgRunRules::RunLength(600, 500, P), 0u);
  o.workFrequency = 0;
  EXPECT_EQ(DgRunRules::OutputPeriod(o), 0u);
  EXPECT_EQ(DgRunRules::ToU64(1.5e19), 15000000000000000000ull);
  EXPECT_EQ(DgRunRules::ToU64(-3), 0u);

  WfmDataStore s;
  Fill(s, 8, {{1000, {1}}, {5000, {2}}, {9000, {2}}});
  DG_EXPORT_OPTION r;
  r.startTime = 0;
  r.endTime = 20000;
  DgRunRules::ClampRange(r, s);
  EXPECT_EQ(r.startTime, 1000u);
  EXPECT_EQ(r.endTime, 9000u);
  r.startTime = 7000;  // an end cursor before the start cursor
  r.endTime = 3000;
  DgRunRules::ClampRange(r, s);
  EXPECT_EQ(r.startTime, 3000u);
  EXPECT_EQ(r.endTime, 7000u);
  EXPECT_EQ(DgRunRules::RecordInForce(s, 5000), 1);
  EXPECT_EQ(DgRunRules::RecordInForce(s, 4999), 0);
  EXPECT_EQ(DgRunRules::RecordInForce(s, 9001), 3);
  EXPECT_EQ(DgRunRules::FirstRecordFrom(s, 4999), 1);
}

TEST_F(DgExportWriters, EqualTimeStampGivesNoVectorsAndRangeEndCutsTheRun) {
  Fill(store, 8, {{0, {1}}, {100000, {2}}, {300000, {4}}, {500000, {4}}});
  DG_EXPORT_OPTION o = Option100MHz();
  o.channelCount = 8;
  o.startTime = 100000;
  o.endTime = 200000;
  ASSERT_TRUE(WritePgVectorFile(Path("c.pgv"), store, o, &progress, &abortFlag, &info));
  // Record 1 starts at t: no vectors; record 2 lies past the end, so the
  // run of value 2 is cut at 200 ns: 10 vectors.
  const QByteArray text = ReadAll(Path("c.pgv"));
  EXPECT_EQ(text.count("000h 1h\n"), 4);
  EXPECT_EQ(text.count("000h 2h\n"), 10);
  EXPECT_EQ(text.count("000h 4h\n"), 5);
  EXPECT_EQ(info.startIndex, 1u);
  EXPECT_EQ(info.endIndex, 1u);
}

TEST_F(DgExportWriters, LimitStopsPast950LinesAndKeepsTheClosingLines) {
  std::vector<Rec> recs;
  for (int i = 0; i < 2000; ++i) recs.push_back({quint64(i) * 10000, {uchar(i & 1)}});
  Fill(store, 8, recs);
  DG_EXPORT_OPTION o = Option100MHz();
  o.channelCount = 8;
  o.resourceLimit = 1000;
  ASSERT_TRUE(WriteDgPatternFile(Path("l.dgv"), store, o, &progress, &abortFlag, &info));
  const QByteArray text = ReadAll(Path("l.dgv"));
  EXPECT_EQ(text.count("\tNP\t"), 950 + 6);
  EXPECT_TRUE(text.endsWith("\r\n;"));
  EXPECT_LT(info.endIndex, 1999u);
  ASSERT_TRUE(WritePgVectorFile(Path("l.pgv"), store, o, &progress, &abortFlag, &info));
  EXPECT_EQ(ReadAll(Path("l.pgv")).count("000h "), 950 - 3 + 5);
  EXPECT_LT(info.endIndex, 1999u);
}

TEST_F(DgExportWriters, AbortEndsTheFileEarlyWithItsClosingLines) {
  ThreeRecords(store);
  abortFlag = true;
  ASSERT_TRUE(WriteDgPatternFile(Path("s.dgv"), store, Option100MHz(), &progress, &abortFlag, &info));
  EXPECT_TRUE(ReadAll(Path("s.dgv")).endsWith("\tWE\t0\t\t01h\t00h\r\n;"));
  EXPECT_EQ(info.endIndex, 0u);
}

TEST_F(DgExportWriters, FailuresAreReportedWithAReason) {
  QString error;
  store.Create();
  EXPECT_FALSE(
      WriteDgPatternFile(Path("e.dgv"), store, Option100MHz(), &progress, &abortFlag, &info, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(Path("e.dgv")));
  ThreeRecords(store);
  const QString unwritable = Path("no/such/folder/x.dgw");
  error.clear();
  EXPECT_FALSE(
      WriteDgWaveformFile(unwritable, store, Option100MHz(), &progress, &abortFlag, &info, {}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(WritePgVectorFile(unwritable, store, Option100MHz(), &progress, &abortFlag, &info));
  if (QFile::exists("/dev/full")) {
    EXPECT_FALSE(
        WriteDgPatternFile("/dev/full", store, Option100MHz(), &progress, &abortFlag, &info, &error));
  }
}
}  // namespace
