// The foreign digital formats become page files: every reader stores rows
// at the picosecond they begin (row 0 at 0, the last row kept), labels its
// channels and buses from bit 0 upwards, refuses what a page cannot hold,
// and the page file opens in an LA page.
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

#include "la/import/DsoChannelSetting.h"
#include "la/import/ImportReaders.h"
#include "la/import/cImportConverter.h"
#include "la/import/tests/ImportFixture.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"

namespace {

using ImportFixture::Records;
using ImportFixture::RecordsOf;

struct LabelSeen {
  std::string name;
  qint32 kind;
  std::vector<qint32> channels;
  bool operator==(const LabelSeen& o) const {
    return name == o.name && kind == o.kind && channels == o.channels;
  }
};

std::vector<LabelSeen> LabelsOf(const cImportConverter& c) {
  std::vector<LabelSeen> out;
  for (int i = 0; i < c.m_nLabelCount; ++i) {
    const CHINFO& l = c.Labels()[i];
    out.push_back({l.name, l.type, std::vector<qint32>(l.channels, l.channels + l.channelCount)});
  }
  return out;
}

std::vector<qint32> Range(int from, int to) {
  std::vector<qint32> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}

class ImportReaders : public ::testing::Test {
 protected:
  QString Source(const QString& name, const QByteArray& text) {
    return ImportFixture::Write(dir, name, text);
  }
  QString Out(const QString& name) { return dir.file(name); }
  TempDir dir;
  cImportConverter converter;
};

TEST(ImportConverter, ParseValueReadsEachRadix) {
  const struct {
    const char* text;
    int mode;
    qint32 value;
  } cases[] = {
      {"1F\t", 1, 31}, {"1G", 1, 1},    {"", 1, 0},    {"12345678,", 1, 0x12345678},
      {"0110x", 0, 6}, {" -5", 2, -5},  {"abc", 0, 0}, {"1ffffffff", 1, -1},
      {"zz", 1, 0},    {"42,7", 2, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cImportConverter::ParseValue(c.text, c.mode), c.value);
  }
}

TEST(ImportConverter, LabelsCutNamesAndNumberChannelsUpwards) {
  cImportConverter c;
  ASSERT_TRUE(c.AddChannelLabel(QString(40, QLatin1Char('n')), 1, 0));
  ASSERT_TRUE(c.AddChannelLabel("BUS", 4, 13));
  ASSERT_TRUE(c.AddBusLabel("scopeDSO", 1, 4096, 1000000));
  EXPECT_EQ(std::strlen(c.Labels()[0].name), 31u);
  EXPECT_EQ(c.Labels()[0].type, 0);
  const CHINFO& bus = c.Labels()[1];
  EXPECT_EQ(std::vector<qint32>(bus.channels, bus.channels + bus.channelCount), Range(13, 16));
  EXPECT_EQ(bus.type, 1);
  EXPECT_EQ(bus.colour, 2);
  EXPECT_EQ(bus.height, 45);
  EXPECT_EQ(c.Labels()[2].type, 4);
  EXPECT_EQ(c.Labels()[2].analogScale, 1000000);
  EXPECT_FALSE(c.AddChannelLabel("bad", -1, 0));
  // A new read starts from an empty table.
  c.StartRead();
  EXPECT_EQ(c.m_nLabelCount, 0);
  EXPECT_EQ(c.Store()->Count(), 0);
}

TEST(ImportConverter, AppendSampleAccumulatesAndNeverRepeatsATime) {
  cImportConverter c;
  c.AppendSample(0, 0xA);
  c.AppendSample(0, 0xB);
  c.AppendSample(10000, 0xC);
  EXPECT_EQ(RecordsOf(c.Store()), (Records{{0, 0xA}, {10000, 0xC}}));
}

TEST(ImportConverter, RowsKeepTheirOwnTimesAndTheLastRow) {
  cImportConverter c;
  c.AddRow(0, 0xA);
  c.AddRow(10000, 0xB);
  c.AddRow(10000, 0xD);  // the time does not advance: the word is replaced
  c.AddRow(30000, 0xC);
  c.FinishRows();
  EXPECT_EQ(RecordsOf(c.Store()), (Records{{0, 0xA}, {10000, 0xD}, {30000, 0xC}}));
}

TEST(ImportConverter, ScaleIndexAndOutputPath) {
  EXPECT_EQ(cImportConverter::ScaleIndexOf(3000), 12);
  EXPECT_EQ(cImportConverter::ScaleIndexOf(0), 1);
  EXPECT_EQ(cImportConverter::ScaleIndexOf(~quint64(0)), 51);
  const struct {
    const char* source;
    const char* output;
  } paths[] = {
      {"/d/run.01.csv", "/d/run.01.KWF"},     {"/d/capture", "/d/capture.KWF"},
      {"/d/run.v2/cap", "/d/run.v2/cap.KWF"}, {"/d/page.KWF", "/d/page.KWF.KWF"},
      {"/d/page.kwf", "/d/page.kwf.KWF"},     {"/d/.hidden", "/d/.hidden.KWF"},
  };
  for (const auto& p : paths) EXPECT_EQ(cImportConverter::OutputPathOf(p.source), p.output) << p.source;
}

TEST_F(ImportReaders, ARateOfZeroWritesOneGigahertzAndThePageOpens) {
  converter.AddChannelLabel("A", 1, 0);
  converter.AddRow(0, 1);
  converter.AddRow(3000, 0);
  converter.FinishRows();
  converter.m_dSampleRate = 0;
  ASSERT_TRUE(converter.WritePageFile(Out("zero.KWF")));
  LaSubWindow page;
  ASSERT_TRUE(ImportFixture::OpenPage(Out("zero.KWF"), page));
  EXPECT_EQ(RecordsOf(page.Waveform()->DataStore()), (Records{{0, 1}, {3000, 0}}));
  EXPECT_EQ(page.Waveform()->LabelCount(), 1);
  EXPECT_EQ(page.SampleRate(), 1000000000);
}

TEST_F(ImportReaders, AnUnwritablePageFileFailsAndKeepsNothing) {
  converter.AddChannelLabel("A", 1, 0);
  converter.AddRow(0, 1);
  converter.FinishRows();
  EXPECT_FALSE(converter.WritePageFile(dir.file("missing/folder/x.KWF")));
}

const char kAgilent[] =
    "Some title line\n"
    "TRIGGER_ROW=1\n"
    "COLUMN \"t\" TIME EXPONENT=-9\n"
    "COLUMN \"D\" VALUE HEX WIDTH_BITS=8\n"
    "COLUMN \"C\" VALUE BIN WIDTH_BITS=1\n"
    "TIME_SOURCE PERIOD=1e-9\n"
    "NUM_ROWS=%1\n"
    "HEADER_END\n"
    "0,1A,1\n"
    "5,2B,0\n"
    "7,3C,1\n"
    "9,4D,0\n"
    "11,5E,1\n";

TEST_F(ImportReaders, AgilentCsvLabelsColumnsAndStoresEveryRowAtItsTime) {
  const QString src = Source("a.csv", QByteArray(kAgilent).replace("%1", "3"));
  ASSERT_TRUE(ReadAgilentCsv(converter, src, Out("a.KWF")));
  EXPECT_EQ(LabelsOf(converter), (std::vector<LabelSeen>{{"D", 1, Range(0, 7)}, {"C", 0, {8}}}));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 0x11A}, {5000, 0x02B}, {7000, 0x13C}}));
  EXPECT_DOUBLE_EQ(converter.m_dSampleRate, 1e9);
  EXPECT_EQ(converter.m_bOk, 1);
  LaSubWindow page;
  ASSERT_TRUE(ImportFixture::OpenPage(Out("a.KWF"), page));
  EXPECT_EQ(page.Waveform()->DataStore()->Count(), 3);

  // NUM_ROWS bounds the rows read.
  ASSERT_TRUE(
      ReadAgilentCsv(converter, Source("b.csv", QByteArray(kAgilent).replace("%1", "2")), Out("b.KWF")));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 0x11A}, {5000, 0x02B}}));
}

TEST_F(ImportReaders, AgilentTimesThatDoNotAdvanceReplaceTheWord) {
  const QByteArray text =
      "COLUMN \"t\" TIME EXPONENT=-9\nCOLUMN \"D\" VALUE HEX WIDTH_BITS=8\nNUM_ROWS=4\nHEADER_END\n"
      "0,01\n5,02\n5,03\n3,04\n";
  ASSERT_TRUE(ReadAgilentCsv(converter, Source("t.csv", text), Out("t.KWF")));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 0x01}, {5000, 0x04}}));
  EXPECT_DOUBLE_EQ(converter.m_dSampleRate, 5e8);  // no period line
}

TEST_F(ImportReaders, AgilentRefusesWhatAPageCannotHold) {
  QByteArray manyColumns = "COLUMN \"t\" TIME\n";
  for (int i = 0; i < 128; ++i) manyColumns += "COLUMN \"S\" SAMPLE_NUMBER\n";
  const struct {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"no time column", "COLUMN \"D\" VALUE HEX WIDTH_BITS=8\nNUM_ROWS=2\nHEADER_END\n0,1\n1,2\n"},
      {"no rows declared", "COLUMN \"t\" TIME\nCOLUMN \"D\" VALUE HEX WIDTH_BITS=8\nHEADER_END\n0,1\n1,2\n"},
      {"65 channel bits",
       "COLUMN \"t\" TIME\nCOLUMN \"A\" VALUE HEX WIDTH_BITS=64\nCOLUMN \"B\" VALUE BIN WIDTH_BITS=1\n"
       "NUM_ROWS=2\nHEADER_END\n0,1,1\n1,2,0\n"},
      {"negative width",
       "COLUMN \"t\" TIME\nCOLUMN \"A\" VALUE WIDTH_BITS=-2\nNUM_ROWS=1\nHEADER_END\n0,1\n"},
      {"129 columns", manyColumns + "NUM_ROWS=1\nHEADER_END\n0\n"},
      {"no data rows", "COLUMN \"t\" TIME\nCOLUMN \"D\" VALUE HEX WIDTH_BITS=8\nNUM_ROWS=2\nHEADER_END\n"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadAgilentCsv(converter, Source("bad.csv", c.text), Out("bad.KWF")));
    EXPECT_EQ(converter.m_bOk, 0);
    EXPECT_FALSE(QFile::exists(Out("bad.KWF")));
  }
  EXPECT_FALSE(ReadAgilentCsv(converter, dir.file("none.csv"), Out("none.KWF")));
}

TEST_F(ImportReaders, TlaVectorsNumberBusesAndSingleBitsInTitleOrder) {
  const QByteArray text =
      "[Vectors]\r\n"
      "Timestamp\tSample\tDATA[7:0](HEX)\tCLK[0](BIN)\r\n"
      "0ns\t0\tA5\t1\r\n"
      "2.5us\t1\t5A\t0\r\n"
      "750ps\t2\tFF\t1\r\n";
  ASSERT_TRUE(ReadTlaVectors(converter, Source("v.txt", text), Out("v.KWF")));
  EXPECT_EQ(LabelsOf(converter), (std::vector<LabelSeen>{{"DATA", 1, Range(0, 7)}, {"CLK", 0, {8}}}));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 0x1A5}, {2500000, 0x05A}, {2500750, 0x1FF}}));

  ASSERT_TRUE(ReadTlaVectors(
      converter, Source("w.txt", "[vectors]\ntimestamp\tA[0](BIN)\tB[0](BIN)\n0\t1\t0\n2s\t0\t1\n"),
      Out("w.KWF")));
  EXPECT_EQ(LabelsOf(converter), (std::vector<LabelSeen>{{"A", 0, {0}}, {"B", 0, {1}}}));
  // 2 s is far beyond 2^31 ns.
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 1}, {2000000000000ull, 2}}));
}

TEST_F(ImportReaders, TlaVectorsRefusesBadTitlesAndFiles) {
  QByteArray wide = "[Vectors]\nTimestamp";
  for (int i = 0; i < 128; ++i) wide += "\tS[0](BIN)";
  const struct {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF[Vectors]\nTimestamp\tA[0](BIN)\n0\t1\n1ns\t0\n"},
      {"no time column", "[Vectors]\nA[0](BIN)\n0\t1\n"},
      {"reversed range", "[Vectors]\nTimestamp\tD[0:7](HEX)\n0\t1\n1ns\t2\n"},
      {"65 channel bits", "[Vectors]\nTimestamp\tD[63:0](HEX)\tE[0](BIN)\n0\t1\t1\n1ns\t2\t0\n"},
      {"129 columns", wide + "\n"},
      {"no rows", "[Vectors]\nTimestamp\tA[0](BIN)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadTlaVectors(converter, Source("bad.txt", c.text), Out("bad.KWF")));
    EXPECT_FALSE(QFile::exists(Out("bad.KWF")));
  }
}

TEST_F(ImportReaders, OtherTextReadsChannelsAndBusesAfterTheBarPosition) {
  const QByteArray text =
      "//Channel name: WRONG\tLINE\n"
      "A Bar position: 0\n"
      "//Channel name: CLK\t|DATA\t*\t*\t*\tRST\r\n"
      "10ns\t1\t5\t\t\t0\n"
      "20ns\t0\t3\t\t\t1\n"
      "40ns\t1\t123456789\t\t\t1\n";
  ASSERT_TRUE(ReadOtherText(converter, Source("o.txt", text), Out("o.KWF")));
  EXPECT_EQ(LabelsOf(converter),
            (std::vector<LabelSeen>{{"CLK", 0, {0}}, {"DATA", 1, Range(1, 3)}, {"RST", 0, {4}}}));
  // A bus value keeps the bits of its width (the last 8 hex digits first).
  EXPECT_EQ(
      RecordsOf(converter.Store()),
      (Records{{0, 0x1 | (0x5 << 1)}, {10000, (0x3 << 1) | (1 << 4)}, {30000, 1 | (0x1 << 1) | (1 << 4)}}));
  EXPECT_DOUBLE_EQ(converter.m_dSampleRate, 2e8);

  EXPECT_FALSE(
      ReadOtherText(converter, Source("n.txt", "//Channel name: A\nA Bar position\n1ns\t1\n"), Out("n.KWF")));
}

DsoChannelSetting TextSettings(char sep, int timeColumn, qint64 intervalPs, int headerRow = 1) {
  DsoChannelSetting s;
  s.separator = sep;
  s.rateRefColumn = timeColumn;
  s.intervalPs = intervalPs;
  s.startRow = headerRow;
  return s;
}

TEST_F(ImportReaders, LaTextRowsLastOneRowPeriodOrUntilTheirTime) {
  const QString plain = Source("p.csv", "CLK,DATA,EN\n0,1,1\n1,0,1\n1,1,0\n");
  ASSERT_TRUE(ReadLaText(converter, plain, Out("p.KWF"), TextSettings(',', -1, 1000)));
  EXPECT_EQ(LabelsOf(converter), (std::vector<LabelSeen>{{"CLK", 0, {0}}, {"DATA", 0, {1}}, {"EN", 0, {2}}}));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 6}, {1000, 5}, {2000, 3}}));
  EXPECT_DOUBLE_EQ(converter.m_dSampleRate, 1e9);

  const QString timed = Source("t.csv", "T,DATA,EN\n0ns,1,1\n5ns,0,1\n7ns,1,0\n");
  ASSERT_TRUE(ReadLaText(converter, timed, Out("t.KWF"), TextSettings(',', 1, 0)));
  EXPECT_EQ(LabelsOf(converter), (std::vector<LabelSeen>{{"DATA", 0, {0}}, {"EN", 0, {1}}}));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 3}, {5000, 2}, {7000, 1}}));
  EXPECT_LE(converter.m_dSampleRate, 0);  // written as 1 GHz

  // A period of an hour (a rate far below 466 Hz) does not wrap.
  ASSERT_TRUE(ReadLaText(converter, plain, Out("p.KWF"), TextSettings(',', -1, 3600000000000000ll)));
  EXPECT_EQ(converter.Store()->TimeStampAt(2), 7200000000000000ull);

  // Channel fields count by the lowest bit of their hexadecimal value.
  ASSERT_TRUE(
      ReadLaText(converter, Source("h.txt", "\n\nA;B\n2;F\n"), Out("h.KWF"), TextSettings(';', -1, 5000, 2)));
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 2}}));
}

TEST_F(ImportReaders, LaTextRefusesWhatAPageCannotHold) {
  QByteArray many;
  for (int i = 0; i < 65; ++i) many += (i ? "," : "") + QByteArray::number(i);
  const struct {
    const char* name;
    QByteArray text;
    DsoChannelSetting settings;
  } cases[] = {
      {"header beyond the file", "A,B\n0,1\n", TextSettings(',', -1, 1000, 5)},
      {"only the time column", "T\n0\n1\n", TextSettings(',', 1, 0)},
      {"65 channels", many + "\n" + many + "\n", TextSettings(',', -1, 1000)},
      {"row period 0", "A,B\n0,1\n", TextSettings(',', -1, 0)},
      {"time axis beyond 64 bits", "A\n0\n1\n0\n1\n", TextSettings(',', -1, 9000000000000000000ll)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadLaText(converter, Source("bad.csv", c.text), Out("bad.KWF"), c.settings));
    EXPECT_FALSE(QFile::exists(Out("bad.KWF")));
  }
}

}  // namespace
