#include "pa/i2c/cPAI2C_FWData.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/cI2CParam.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <gtest/gtest.h>

namespace {

using Cell = cPAI2C_FWData::Cell;

struct RowCase {
  const char* name;
  int addressMode;
  const char* script;
  // Per row after the legend: status|address|rw|data hex|ascii|error|info|flags.
  std::vector<const char*> rows;
};

QString RowText(I2CTestCapture& c, qint64 r) {
  const PAReportRecord row = c.Row(r);
  QStringList parts;
  parts << c.Text(r, Cell::kStatusCell) << c.Text(r, Cell::kAddressCell) << c.Text(r, Cell::kRwCell)
        << c.Hex(r, Cell::kDataCell) << c.Text(r, Cell::kAsciiCell) << c.Text(r, Cell::kErrorCell)
        << c.Text(r, Cell::kInfoCell) << QString::number(row.flags);
  return parts.join(QLatin1Char('|'));
}

const RowCase kRowCases[] = {
    {"SevenBitWrite", 0, "S A0 41 42 P", {"0|50|3|02 41 42 00 00|AB|| |3"}},
    {"TheAddressOfTheIssue", 0, "S 50 41 42 P", {"0|28|3|02 41 42 00 00|AB|| |3"}},
    {"EightBitMode", 1, "S 50 41 42 P", {"0|50|3|02 41 42 00 00|AB|| |3"}},
    {"NackedAddress", 0, "S 51N P", {"0|28*|2|||| |2"}},
    {"NackedDataByte", 0, "S 50 01 7FN P", {"0|28|3|02 01 7f 00 01|..|| |3"}},
    {"TenBitWriteThenRead",
     0,
     "S F0 12 AA Sr F1 BB P",
     {"0|012|3|02 aa 00|.||10-bit slave addressing|3", "1|012|2|02 bb 00|.||10-bit slave addressing|2"}},
    {"TenBitReadAfterStopIsSevenBit",
     0,
     "S F0 12 AA P S F1 BB P",
     {"0|012|3|02 aa 00|.||10-bit slave addressing|3", "0|78|2|02 bb 00|.||10-bit slave addressing|2"}},
    {"GeneralCall", 0, "S 00 06 P", {"0|00|3|02 06 00|.||general call address|3"}},
    {"StartByte", 0, "S 01 P", {"0|00|2||||START byte|2"}},
    {"DeviceId", 0, "S F9 P", {"0|7C|2||||device ID|2"}},
    {"DeviceIdRangeWrite", 0, "S F8 01 P", {"0|7C|3|02 01 00|.|| |3"}},
    {"TimeoutIsAnError", 0, "S 50 41 E14 P", {"0|28|3|02 41 00|A|Clock Stretching Timeout| |0"}},
    {"StretchingIsInformation", 0, "S 50 41 E13 P", {"0|28|3|02 41 00|A||Clock Stretching|3"}},
    {"UnknownEventLeavesTheRow", 0, "S 50 41 E7 P", {"0|28|3|02 41 00|A|| |3"}},
    {"StartThenStopWritesNothing", 0, "S P", {}},
    {"BytesOutsideATransferAreIgnored", 0, "41 42 P S 50 43 P 44", {"0|28|3|02 43 00|C|| |3"}},
    {"RepeatedStartClosesTheRow",
     0,
     "S 50 01 Sr 51 02 P",
     {"0|28|3|02 01 00|.|| |3", "1|28|2|02 02 00|.|| |2"}},
};

class I2CRows : public testing::TestWithParam<RowCase> {};

TEST_P(I2CRows, OneRowPerTransfer) {
  const RowCase& c = GetParam();
  I2CTestCapture capture(600);
  static_cast<cI2CParam*>(capture.context.param)->SetInt(cI2CParam::kAddressModeAt, c.addressMode);
  auto w = capture.Writer();
  WriteI2CScript(w, QString::fromLatin1(c.script));
  capture.Capture();
  ASSERT_GE(capture.RowCount(), 1);
  EXPECT_EQ(capture.Text(0, Cell::kInfoCell), QStringLiteral("* = NACK")) << "the legend row comes first";
  QStringList got;
  for (qint64 r = 1; r < capture.RowCount(); ++r) got << RowText(capture, r);
  QStringList want;
  for (const char* row : c.rows) want << QString::fromLatin1(row);
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, I2CRows, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

TEST(I2CEngine, LongTransfersContinueInFurtherRows) {
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  w.Start(1);
  w.Byte(1, 0x50);
  for (int i = 0; i < 70000; ++i) w.Byte(1, quint8(i));
  w.Stop(1);
  capture.Capture(4096);
  ASSERT_EQ(capture.RowCount(), 3);
  const QByteArray first = capture.Row(1).cells[Cell::kDataCell].toByteArray();
  const QByteArray second = capture.Row(2).cells[Cell::kDataCell].toByteArray();
  EXPECT_EQ((first.size() - 1) / 2, 65408);
  EXPECT_EQ((second.size() - 1) / 2, 4592);
  EXPECT_EQ(quint8(second[1]), quint8(65408 & 0xFF)) << "the continuation goes on with the next byte";
  EXPECT_EQ(capture.Text(2, Cell::kStatusCell), QString());
  EXPECT_EQ(capture.Text(2, Cell::kAddressCell), QString());
  EXPECT_EQ(capture.Text(2, Cell::kInfoCell), QString());
  EXPECT_EQ(capture.Text(2, Cell::kRwCell), QStringLiteral("3")) << "RW of the first byte";
  EXPECT_EQ(capture.Text(2, Cell::kAsciiCell).size(), 4592);
}

TEST(I2CEngine, RowTimesAreTheStartTimesInPicoseconds) {
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  w.Start(100);
  w.Byte(10, 0x50);
  w.Stop(10);
  w.Start(1000);
  w.Byte(10, 0x50);
  w.Stop(10);
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 3);
  // 50 MHz: 20 ns per tick.
  EXPECT_EQ(capture.Row(1).timeStamp, 100u * 20000);
  EXPECT_EQ(capture.Row(2).timeStamp, 1120u * 20000);
}

TEST(I2CEngine, ATransferOpenAtTheEndStillGivesItsRow) {
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 50 41"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 2);
  EXPECT_EQ(capture.Text(1, Cell::kAsciiCell), QStringLiteral("A"));
}

TEST(I2CEngine, OlderLayoutRevisionsHaveNoErrorColumn) {
  I2CTestCapture capture(600);
  std::vector<quint8> record(cI2CParam::kRecordBytes);
  capture.context.GetParam(record.data(), int(record.size()));
  record[cProtocolParam::kColumnSetAt] = 31;
  ASSERT_TRUE(capture.context.SetParam(record.data()));
  EXPECT_EQ(capture.context.ColumnCount(0), 7);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 50 41 E14 P"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 2);
  EXPECT_EQ(capture.Text(0, 5), QStringLiteral("* = NACK"));
  EXPECT_EQ(capture.Text(1, 5), QStringLiteral("Clock Stretching Timeout"));
  EXPECT_EQ(capture.Row(1).flags, 3);
}

TEST(I2CEngine, BadFeedArgumentsChangeNothing) {
  I2CTestCapture capture(600);
  const char block[16] = {};
  EXPECT_EQ(capture.context.FeedCaptureData(nullptr, 16, 3), 0);
  EXPECT_EQ(capture.context.FeedCaptureData(block, -1, 3), 0);
  EXPECT_EQ(capture.context.FeedCaptureData(block, 16, 4), 0);
  EXPECT_EQ(capture.RowCount(), 0);
  PAProtocolContext empty;
  EXPECT_EQ(empty.FeedCaptureData(block, 16, 3), 0);
}

TEST(I2CEngine, RandomAndCutBlocksFeedCleanly) {
  I2CTestCapture capture(600);
  quint32 seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 20; ++round) {
    QByteArray block(int(next() % 4000), '\0');
    for (char& b : block) b = char(next());
    // Cut at every length: a partial record waits for the next block.
    const int cut = block.isEmpty() ? 0 : int(next() % block.size());
    capture.context.FeedCaptureData(block.constData(), cut, 3);
    capture.context.FeedCaptureData(block.constData() + cut, block.size() - cut, 1);
    capture.context.FeedCaptureData(nullptr, 0, 0);
  }
  SUCCEED();
}

TEST(I2CTables, CodeTextsAndMinimumPeriods) {
  EXPECT_EQ(I2CCodeTexts(0), QStringLiteral("Start"));
  EXPECT_EQ(I2CCodeTexts(1), QStringLiteral("Repeat Start"));
  EXPECT_EQ(I2CCodeTexts(2), QStringLiteral("Rd"));
  EXPECT_EQ(I2CCodeTexts(3), QStringLiteral("Wr"));
  EXPECT_EQ(I2CCodeTexts(6), QStringLiteral("P"));
  EXPECT_EQ(I2CCodeTexts(7), QString());
  EXPECT_EQ(I2CCodeTexts(-1), QString());
  const struct {
    qint64 rate, period;
  } periods[] = {{10000000, 100}, {200000000, 5}, {250000000, 4}, {50000000, 20}, {0, 0}};
  for (const auto& p : periods) EXPECT_EQ(MinPeriodFromRate(p.rate), p.period) << p.rate;
  const struct {
    int byte, row;
  } classes[] = {{0x00, 0}, {0x01, 1}, {0x02, 2}, {0x05, 3}, {0x07, 4}, {0x08, 5}, {0x0F, 5},
                 {0xF9, 6}, {0xF8, 8}, {0xF0, 7}, {0xF7, 7}, {0x50, 8}, {0xFE, 8}};
  for (const auto& c : classes) EXPECT_EQ(ClassifyI2CAddress(c.byte), c.row) << c.byte;
}

}  // namespace

namespace {

TEST(I2CEngine, RowsGoToTheListsTheCaptureHandsOver) {
  PAProtocolContext context;
  ASSERT_EQ(context.SelectProtocol(600), 1);
  zQListFileExt<PAReportRecord> main, second;
  context.SetWaveformTargets(&main, nullptr, nullptr, &second);
  std::vector<uint8_t> bytes;
  sim::I2CBusRecordWriter w(bytes, I2CRecordBytes(50000000, 600, true));
  WriteI2CScript(w, QStringLiteral("S 50 41 P"));
  context.FeedCaptureData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 3);
  context.FeedCaptureData(nullptr, 0, 0);
  EXPECT_EQ(main.count(), 2);
  EXPECT_EQ(second.count(), 0);
}

}  // namespace
