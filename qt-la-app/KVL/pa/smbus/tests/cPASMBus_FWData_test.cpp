#include "pa/smbus/cPASMBus_FWData.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/smbus/cSMBusParam.h"
#include "pa/smbus/cSMBusStat.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Cell = cPASMBus_FWData::Cell;

struct RowCase {
  const char* name;
  bool pec;
  const char* script;
  // Per row: status|address|rw|command|count|data hex|ascii|pec|error|info|flags.
  std::vector<const char*> rows;
};

QString RowText(I2CTestCapture& c, qint64 r) {
  const PAReportRecord row = c.Row(r);
  QStringList parts;
  const QVariant address = row.cells[Cell::kAddressCell];
  QString a;
  if (address.isValid()) {
    const quint32 v = address.toUInt();
    a = QString::asprintf("%02X", v & 0xFF) + ((v >> 24) & 1 ? QStringLiteral("*") : QString());
  }
  parts << c.Text(r, Cell::kStatusCell) << a << c.Text(r, Cell::kRwCell) << c.Text(r, Cell::kCommandCell)
        << c.Text(r, Cell::kByteCountCell) << c.Hex(r, Cell::kDataCell) << c.Text(r, Cell::kAsciiCell)
        << c.Text(r, Cell::kPecCell) << c.Text(r, Cell::kErrorCell) << c.Text(r, Cell::kInfoCell)
        << QString::number(row.flags);
  return parts.join(QLatin1Char('|'));
}

// PEC bytes of the scripts come from python3-crcmod's 'crc-8'. Bytes that begin
// with E are written 0E.. so as not to read as events.
const RowCase kRowCases[] = {
    {"QuickCommand", false, "S 40 P", {"0|20|3||||||||3"}},
    {"ReadWordWithPec",
     true,
     "S 16 09 Sr 17 0E0 2E 0E2 P",
     {"0|0B|3|Voltage (09)|||||| |3", "1|0B|2|||02 e0 2e 00 00|..|E2||12000 mV|2"}},
    {"WriteWordWithoutPec", false, "S 44 05 34 12 P", {"0|22|3|05||02 34 12 00 00|4.||| |3"}},
    {"BlockWriteWithPec", true, "S 44 10 03 41 42 43 88 P", {"0|22|3|10|3|02 41 42 43 00 00 00|ABC|88|| |3"}},
    {"BlockWriteOfOneByteIsNotABlock", false, "S 44 10 01 41 P", {"0|22|3|10||02 01 41 00 00|.A||| |3"}},
    {"ThirtyTwoBitWriteHasNoCount",
     false,
     "S 44 10 11 22 33 44 P",
     {"0|22|3|10||02 11 22 33 44 00 00 00 00|\"3D||| |3"}},
    {"SendByteWithPec", true, "S 20 55 02 P", {"0|10|3|||02 55 00|U|02|| |3"}},
    {"NackedPecByte", true, "S 20 55 02N P", {"0|10|3|||02 55 00|U|02*|| |3"}},
    {"FlippedPecBit", true, "S 20 55 03 P", {"0|10|3|||02 55 00|U|03|PEC| |0"}},
    {"SignedCurrent",
     false,
     "S 16 0A Sr 17 F6 FF P",
     {"0|0B|3|Current (0A)|||||| |3", "1|0B|2|||02 f6 ff 00 00|..|||-10 mA|2"}},
    {"UnknownBatteryCommand",
     false,
     "S 16 40 Sr 17 00 00 P",
     {"0|0B|3|Unknown (40)|||||| |3", "1|0B|2|||02 00 00 00 00|..||| |2"}},
    {"BatteryModeZeroIsOneRow",
     false,
     "S 16 03 Sr 17 00 00 P",
     {"0|0B|3|BatteryMode (03)|||||| |3", "1|0B|2|||02 00 00 00 00|..|||(Unit:bitflags)|2"}},
    {"BatteryStatusSplitsAtBlanks",
     true,
     "S 16 16 Sr 17 80 10 18 P",
     {"0|0B|3|BatteryStatus (16)|||||| |3", "1|0B|2|||02 80 10 00 00|..|18||Alarms{OVER_TEMP_ALARM|2",
      "|||||||||}Status{INITIALIZED|2", "|||||||||}Error{None}(Unit:bitflags)|2"}},
    {"StretchingTimeoutIsAnError",
     false,
     "S 40 41 E14 P",
     {"0|20|3|||02 41 00|A||Clock Stretching Timeout| |0"}},
    {"StretchingIsInformation", false, "S 40 41 E13 P", {"0|20|3|||02 41 00|A|||Clock Stretching|3"}},
    {"NackedAddress", false, "S 41N P", {"0|20*|2||||||||2"}},
    {"ReservedAddressClass", false, "S 10 01 P", {"0|08|3|||02 01 00|.|||SMBus Host|3"}},
    {"SpdDividendFeedsTheDivisor",
     false,
     "S A0 0A Sr A1 01 P S A0 0B Sr A1 08 P",
     {"0|50|3|Medium Timebase (MTB) Dividend (0A)|||||| |3", "1|50|2|||02 01 00|.|||Dividend: 1|2",
      "0|50|3|Medium Timebase (MTB) Divisor (0B)|||||| |3",
      "1|50|2|||02 08 00|.|||Divisor: 8 Timebase: 0.125 ns|2"}},
    {"SpdRegionHasNoInformation",
     false,
     "S A0 C8 Sr A1 11 P",
     {"0|50|3|Open for Customer Use (C8)|||||| |3", "1|50|2|||02 11 00|.||| |2"}},
    {"BytesOutsideAPacketAreIgnored", false, "41 P S 40 43 P 44", {"0|20|3|||02 43 00|C||| |3"}},
};

class SMBusRows : public testing::TestWithParam<RowCase> {};

TEST_P(SMBusRows, OneRowPerPacket) {
  const RowCase& c = GetParam();
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  static_cast<cSMBusParam*>(capture.context.param)->SetInt(cSMBusParam::kPecAt, c.pec ? 1 : 0);
  auto w = capture.Writer();
  WriteI2CScript(w, QString::fromLatin1(c.script));
  capture.Capture();
  QStringList got;
  for (qint64 r = 0; r < capture.RowCount(); ++r) got << RowText(capture, r);
  QStringList want;
  for (const char* row : c.rows) want << QString::fromLatin1(row);
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, SMBusRows, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

TEST(SMBusEngine, AnOverlongPacketIsDroppedAndTheNextStartReadsAgain) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  auto w = capture.Writer();
  w.Start(1);
  w.Byte(1, 0x40);
  for (int i = 0; i < 1100; ++i) w.Byte(1, quint8(i));
  w.Stop(1);
  WriteI2CScript(w, QStringLiteral("S 40 43 P"));
  capture.Capture(256);
  ASSERT_EQ(capture.RowCount(), 1);
  EXPECT_EQ(RowText(capture, 0).toStdString(), "0|20|3|||02 43 00|C||| |3");
}

TEST(SMBusEngine, APacketOpenAtTheEndStillGivesItsRow) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 40 41"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 1);
  EXPECT_FALSE(static_cast<cPASMBus_FWData*>(capture.context.GetFWData())->started());
}

TEST(SMBusEngine, StatisticsCountDevicesAndLengthBins) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  auto w = capture.Writer();
  QString script = QStringLiteral("S A0");
  for (int i = 0; i < 20; ++i) script += QStringLiteral(" 41");
  script += QStringLiteral(" P S 16 01 P");
  WriteI2CScript(w, script);
  capture.Capture();
  auto* stat = static_cast<cSMBusStat*>(capture.context.stat);
  QMutexLocker lock(&stat->mutex());
  const QList<PTC_STAT*>& items = stat->items();
  ASSERT_EQ(items.size(), 7);
  EXPECT_STREQ(items[0]->name, "SMBus Bus");
  EXPECT_EQ(items[0]->group, 2) << "two devices";
  EXPECT_STREQ(items[1]->name, "7 bit Address: 50");
  const QList<PTC_STAT*>& sub = *items[1]->children;
  EXPECT_EQ(sub[9]->value1, 1) << "<= 64 bin";
  EXPECT_EQ(sub[9]->value2, 20);
  EXPECT_EQ(items[3]->value1, 1) << "Write";
}

TEST(SMBusEngine, TwoPagesDecodeAtOnceWithoutSharing) {
  // Each page's engine keeps its own packet text: two captures decoded on
  // two threads give the rows each gives alone.
  auto rows = [](const QString& script, QStringList* out) {
    I2CTestCapture capture(cSMBusParam::kProtocolId);
    static_cast<cSMBusParam*>(capture.context.param)->SetInt(cSMBusParam::kPecAt, 1);
    auto w = capture.Writer();
    for (int i = 0; i < 200; ++i) WriteI2CScript(w, script);
    capture.Capture(512);
    for (qint64 r = 0; r < capture.RowCount(); ++r) *out << RowText(capture, r);
  };
  const QString a = QStringLiteral("S 44 10 03 41 42 43 88 P");
  const QString b = QStringLiteral("S 16 0A Sr 17 F6 FF C8 P");
  QStringList aloneA, aloneB, togetherA, togetherB;
  rows(a, &aloneA);
  rows(b, &aloneB);
  std::thread first(rows, a, &togetherA);
  std::thread second(rows, b, &togetherB);
  first.join();
  second.join();
  EXPECT_EQ(togetherA, aloneA);
  EXPECT_EQ(togetherB, aloneB);
  EXPECT_EQ(aloneA.value(0).section(QLatin1Char('|'), 6, 6), QStringLiteral("ABC"));
}

TEST(SMBusEngine, PecCheckMatchesTheSmbusCrc) {
  // 16 09 17 E0 2E with PEC E2, as python3-crcmod computes it.
  const quint8 bytes[] = {0x16, 0x09, 0x17, 0xE0, 0x2E, 0xE2};
  std::vector<quint8> bits;
  for (quint8 b : bytes)
    for (int i = 7; i >= 0; --i) bits.push_back(quint8((b >> i) & 1));
  EXPECT_TRUE(cPASMBus_FWData::CheckPEC(bits.data(), int(bits.size())));
  for (size_t flip = 0; flip < bits.size(); ++flip) {
    std::vector<quint8> bad = bits;
    bad[flip] ^= 1;
    EXPECT_FALSE(cPASMBus_FWData::CheckPEC(bad.data(), int(bad.size()))) << "bit " << flip;
  }
  EXPECT_FALSE(cPASMBus_FWData::CheckPEC(nullptr, 0));
}

TEST(SMBusEngine, CodeTextsStopAtTheTable) {
  PAProtocolContext context;
  context.SelectProtocol(cSMBusParam::kProtocolId);
  EXPECT_EQ(context.GetCodeText(1), QStringLiteral("Repeat Start"));
  EXPECT_EQ(context.GetCodeText(6), QStringLiteral("P"));
  EXPECT_EQ(context.GetCodeText(7), QString());
  EXPECT_EQ(context.GetCodeText(-1), QString());
}

TEST(SMBusEngine, RandomAndCutBlocksRunClean) {
  quint32 seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 20; ++round) {
    I2CTestCapture capture(cSMBusParam::kProtocolId);
    static_cast<cSMBusParam*>(capture.context.param)->SetInt(cSMBusParam::kPecAt, int(round & 1));
    auto w = capture.Writer();
    for (int i = 0; i < 400; ++i) {
      const quint32 r = next();
      switch (r % 6) {
        case 0:
          w.Start(1);
          break;
        case 1:
          w.RepeatedStart(1);
          break;
        case 2:
          w.Stop(1);
          break;
        case 3:
          w.Record(1, sim::I2CBusRecordWriter::EventWord(int(r >> 4) & 15));
          break;
        default:
          w.Byte(1, quint8(r >> 8), (r >> 16) & 1);
          break;
      }
    }
    // Cut the last record short as a broken block would.
    if (!capture.bytes.empty()) capture.bytes.resize(capture.bytes.size() - 3);
    capture.Capture(int(next() % 97) + 1);
  }
}

}  // namespace
