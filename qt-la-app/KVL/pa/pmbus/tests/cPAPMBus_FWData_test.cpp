#include "pa/pmbus/cPAPMBus_FWData.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/pmbus/PMBusRowDetail.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/pmbus/cPMBusStat.h"
#include "pa/records/PAColumnTable.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Cell = cPAPMBus_FWData::Cell;

struct RowCase {
  const char* name;
  bool pec;
  const char* script;
  // Per row: status|address|rw|extended|command|data hex|ascii|pec|error|info|flags.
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
  const QVariant ext = row.cells[Cell::kExtendedCell];
  parts << c.context.GetCodeText(row.cells[Cell::kStatusCell].toInt()) << a
        << c.context.GetCodeText(row.cells[Cell::kRwCell].toInt())
        << (ext.isValid() ? QString::asprintf("%02X", ext.toUInt()) : QString())
        << c.Text(r, Cell::kCommandCell) << c.Hex(r, Cell::kDataCell) << c.Text(r, Cell::kAsciiCell)
        << c.Text(r, Cell::kPecCell) << c.Text(r, Cell::kErrorCell) << c.Text(r, Cell::kInfoCell)
        << QString::number(row.flags);
  return parts.join(QLatin1Char('|'));
}

// PEC bytes come from python3-crcmod's 'crc-8'. Bytes that begin with E are
// written 0E.. so as not to read as events.
const RowCase kRowCases[] = {
    {"QuickCommand", true, "S 40 P", {"Start|20|Wr||||||||3"}},
    {"WriteThenReadWithPecCoversBothParts",
     true,
     "S 80 20 Sr 81 17 B4 P S 80 8B Sr 81 00 0C 68 P",
     {"Start|40|Wr||VOUT_MODE (20)||||||3", "Repeat Start|40|Rd|||03 20 20 00 01 02 17 00|.|B4|||2",
      "Start|40|Wr||READ_VOUT (8B)||||||3", "Repeat Start|40|Rd|||03 8b 00 17 02 02 00 0c 00 00|..|68|||2"}},
    {"ReadBeforeAnyVoutModeHasNoExponent",
     false,
     "S 80 8B Sr 81 00 0C P",
     {"Start|40|Wr||READ_VOUT (8B)||||||3", "Repeat Start|40|Rd|||03 8b ff ff 02 02 00 0c 00 00|..||||2"}},
    {"ReadWithoutAnyCommandIsPlainData", false, "S 81 41 42 P", {"Start|40|Rd|||02 41 42 00 00|AB||||2"}},
    {"NackedPecByte", true, "S 80 03 BFN P", {"Start|40|Wr||CLEAR_FAULTS (03)||.|BF*|||3"}},
    {"FlippedPecBit", true, "S 80 03 BE P", {"Start|40|Wr||CLEAR_FAULTS (03)||.|BE|PEC||0"}},
    {"WriteWithData", false, "S 80 01 80 P", {"Start|40|Wr||OPERATION (01)|03 01 01 00 01 02 80 00|..||||3"}},
    {"PecOverAWriteWithData",
     true,
     "S 80 01 80 97 P",
     {"Start|40|Wr||OPERATION (01)|03 01 01 00 01 02 80 00|..|97|||3"}},
    {"ExtendedCommandWithoutPec",
     false,
     "S 80 0FE 12 34 56 P",
     {"Start|40|Wr|12|MFR_SPECIFIC_COMMAND_EXT (FE)|03 fe fe 00 02 02 34 56 00 00|..4V||||3"}},
    {"PmbusExtendedCommand",
     false,
     "S 80 0FF 07 01 P",
     {"Start|40|Wr|07|PMBUS_COMMAND_EXT (FF)|03 ff ff 00 01 02 01 00|...||||3"}},
    {"NackedAddress", false, "S 80N P", {"Start|40*|Wr||||||||3"}},
    {"StretchingIsInformation",
     false,
     "S 80 01 E13 80 P",
     {"Start|40|Wr||OPERATION (01)|03 01 01 00 01 02 80 00|..|||Clock Stretching|3"}},
    {"StretchingTimeoutIsAnError",
     false,
     "S 80 01 E14 80 P",
     {"Start|40|Wr||OPERATION (01)|03 01 01 00 01 02 80 00|..||Clock Stretching Timeout||0"}},
    {"CaptureEndingInsideATransferTakesTheLastByteAsPec",
     true,
     "S 80 01 80 97",
     {"Start|40|Wr||OPERATION (01)|03 01 01 00 01 02 80 00|..||||3"}},
};

class PMBusRows : public testing::TestWithParam<RowCase> {};

TEST_P(PMBusRows, OneRowPerSegment) {
  const RowCase& c = GetParam();
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, c.pec ? 1 : 0);
  auto w = capture.Writer();
  WriteI2CScript(w, QString::fromLatin1(c.script));
  capture.Capture();
  QStringList got;
  for (qint64 r = 0; r < capture.RowCount(); ++r) got << RowText(capture, r);
  QStringList want;
  for (const char* row : c.rows) want << QString::fromLatin1(row);
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, PMBusRows, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PMBusEngine, EightBitModeKeepsTheReadBitAndRenamesTheColumn) {
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kAddressModeAt, 1);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 81 41 P"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 1);
  EXPECT_EQ(RowText(capture, 0).section(QLatin1Char('|'), 1, 1), QStringLiteral("81"));
  EXPECT_STREQ(capture.context.columns->Descriptor(2).title, "Address(8b)");
}

TEST(PMBusEngine, AnOverlongRowIsDroppedAndBytesWaitForTheNextStart) {
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  auto w = capture.Writer();
  w.Start(1);
  w.Byte(1, 0x80);
  for (int i = 0; i < 1100; ++i) w.Byte(1, quint8(i));
  w.Stop(1);
  WriteI2CScript(w, QStringLiteral("S 81 43 P"));
  capture.Capture(256);
  ASSERT_EQ(capture.RowCount(), 1) << "the bytes after the dropped row are not a new address";
  EXPECT_EQ(RowText(capture, 0).toStdString(), "Start|40|Rd|||02 43 00|C||||2");
}

TEST(PMBusEngine, TheLastBlockIsDecodedBeforeTheCaptureEnds) {
  // A final call that carries records: they are decoded into the open row
  // before the end closes it and frees the PEC bits.
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, 1);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 80 01 80 97 P"));
  const int half = int(capture.bytes.size()) / 2 / capture.RecordBytes() * capture.RecordBytes();
  const char* data = reinterpret_cast<const char*>(capture.bytes.data());
  capture.context.FeedCaptureData(data, half, 3);
  capture.context.FeedCaptureData(data + half, int(capture.bytes.size()) - half, 0);
  ASSERT_EQ(capture.RowCount(), 1);
  EXPECT_EQ(capture.Text(0, Cell::kPecCell), QStringLiteral("97"));
  EXPECT_EQ(capture.Text(0, Cell::kErrorCell), QString());
}

TEST(PMBusEngine, StatisticsCountAddressesAndLengthBins) {
  I2CTestCapture capture(cPMBusParam::kProtocolId);
  auto w = capture.Writer();
  QString script = QStringLiteral("S 80");
  for (int i = 0; i < 17; ++i) script += QStringLiteral(" 41");
  script += QStringLiteral(" P S 80 P S 16N P");
  WriteI2CScript(w, script);
  capture.Capture();
  auto* stat = static_cast<cPMBusStat*>(capture.context.stat);
  QMutexLocker lock(&stat->mutex());
  const QList<PTC_STAT*>& items = stat->items();
  ASSERT_EQ(items.size(), 7);
  EXPECT_STREQ(items[0]->name, "PMBus Bus");
  EXPECT_EQ(items[0]->group, 2);
  EXPECT_STREQ(items[1]->name, "7 bit Address: 40");
  EXPECT_EQ(items[1]->value1, 2) << "two transfers, one entry";
  const QList<PTC_STAT*>& sub = *items[1]->children;
  EXPECT_EQ(sub[7]->value1, 1) << "the address-only transfer adds no length";
  EXPECT_EQ(sub[7]->value2, 17);
  EXPECT_EQ(sub[9]->value1, 1) << "<= 64";
  const QList<PTC_STAT*>& nacked = *items[4]->children;
  EXPECT_EQ(nacked[4]->value2, 1) << "NACK";
  EXPECT_EQ(nacked[5]->value2, 1) << "NACK Address";
}

TEST(PMBusEngine, PecCheckIsTheSmbusCrc) {
  const quint8 bytes[] = {0x80, 0x8B, 0x81, 0x00, 0x0C, 0x68};
  std::vector<quint8> bits;
  for (quint8 b : bytes)
    for (int i = 7; i >= 0; --i) bits.push_back(quint8((b >> i) & 1));
  EXPECT_TRUE(cPAPMBus_FWData::CheckPEC(bits.data(), int(bits.size())));
  for (size_t flip = 0; flip < bits.size(); ++flip) {
    std::vector<quint8> bad = bits;
    bad[flip] ^= 1;
    EXPECT_FALSE(cPAPMBus_FWData::CheckPEC(bad.data(), int(bad.size()))) << "bit " << flip;
  }
  EXPECT_FALSE(cPAPMBus_FWData::CheckPEC(bits.data(), 7));
}

TEST(PMBusEngine, CodeTextsStopAtTheTable) {
  PAProtocolContext context;
  context.SelectProtocol(cPMBusParam::kProtocolId);
  EXPECT_EQ(context.GetCodeText(0), QStringLiteral("Start"));
  EXPECT_EQ(context.GetCodeText(3), QStringLiteral("Wr"));
  EXPECT_EQ(context.GetCodeText(7), QString());
  EXPECT_EQ(context.GetCodeText(-1), QString());
}

TEST(PMBusEngine, TwoPagesDecodeAtOnceWithoutSharingText) {
  auto rows = [](const QString& script, QStringList* out) {
    I2CTestCapture capture(cPMBusParam::kProtocolId);
    static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, 1);
    auto w = capture.Writer();
    for (int i = 0; i < 200; ++i) WriteI2CScript(w, script);
    capture.Capture(512);
    for (qint64 r = 0; r < capture.RowCount(); ++r) *out << RowText(capture, r);
    // The detail decoder runs on the same thread as its page.
    for (qint64 r = 0; r < capture.RowCount(); ++r) {
      QString text;
      PMBusRowDetail(&capture.rows, r, &text);
    }
  };
  const QString a = QStringLiteral("S 80 01 80 97 P");
  const QString b = QStringLiteral("S 80 8B Sr 81 00 0C 68 P");
  QStringList aloneA, aloneB, togetherA, togetherB;
  rows(a, &aloneA);
  rows(b, &aloneB);
  std::thread first(rows, a, &togetherA);
  std::thread second(rows, b, &togetherB);
  first.join();
  second.join();
  EXPECT_EQ(togetherA, aloneA);
  EXPECT_EQ(togetherB, aloneB);
  EXPECT_EQ(aloneA.value(0).section(QLatin1Char('|'), 6, 6), QStringLiteral(".."));
}

TEST(PMBusEngine, RandomAndCutBlocksRunClean) {
  quint32 seed = 4242;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 20; ++round) {
    I2CTestCapture capture(cPMBusParam::kProtocolId);
    static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, int(round & 1));
    auto w = capture.Writer();
    for (int i = 0; i < 400; ++i) w.Record(next() % 50, next() & 0xFFFFFF);
    if (!capture.bytes.empty()) capture.bytes.resize(capture.bytes.size() - 3);
    capture.Capture(int(next() % 97) + 1);
    for (qint64 r = 0; r < capture.RowCount(); ++r) {
      QString text;
      EXPECT_TRUE(PMBusRowDetail(&capture.rows, r, &text));
    }
  }
}

}  // namespace
