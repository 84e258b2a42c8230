#include "pa/hidoveri2c/cPAHIDOverI2C_FWData.h"
#include "pa/hidoveri2c/HIDReportTables.h"
#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <gtest/gtest.h>

namespace {

using Cell = cPAHIDOverI2C_FWData::Cell;

// The bytes of the HID descriptor the tests read: 30 bytes, version 1.02.
const char* kHIDDescriptor =
    "1E 00 00 01 40 00 02 00 03 00 20 00 04 00 00 00 05 00 06 00 5E 04 34 12 02 01 00 00 00 00";

// Rows as "status|address|rw|field|information".
QStringList Rows(I2CTestCapture& c, qint64 from = 0) {
  QStringList rows;
  for (qint64 r = from; r < c.RowCount(); ++r) {
    QString address;
    const QVariant a = c.Row(r).cells[Cell::kAddressCell];
    if (a.isValid()) address = QString::number(a.toUInt(), 16).toUpper();
    rows << QStringList{c.Text(r, Cell::kStatusCell), address, c.Text(r, Cell::kRwCell),
                        c.Text(r, Cell::kFieldCell), c.Text(r, Cell::kInfoCell)}
                .join(QLatin1Char('|'));
  }
  return rows;
}

std::string Joined(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

std::string Capture(const QString& script, int addressMode = 0) {
  I2CTestCapture capture(660);
  static_cast<cHIDOverI2CParam*>(capture.context.param)
      ->SetInt(cHIDOverI2CParam::kAddressModeAt, addressMode);
  auto w = capture.Writer();
  WriteI2CScript(w, script);
  capture.Capture();
  return Joined(Rows(capture));
}

struct RowCase {
  const char* name;
  QString script;
  std::vector<const char*> rows;
};

std::vector<RowCase> Cases() {
  return {
      {"CommandWrite",
       QStringLiteral("S 58 05 00 38 02 06 00 P"),
       {"0|2C|3|Command Register(0005)|Request",
        "|||Command(0238)|Op Code(GET_REPORT);Report Type(FEATURE);Report ID(8h)", "|||0006|Input Report"}},
      {"OutputRegisterWrite",
       QStringLiteral("S 58 05 00 04 00 0A 0B P"),
       {"0|2C|3|Output Register(0005)|Output Report", "|||Length Field(0004)|Output Report",
        "|||0B0A|Output Report"}},
      {"OutputLengthFollowsTheTransfer",
       QStringLiteral("S 58 05 00 06 00 0A 0B 0C 0D P"),
       {"0|2C|3|Output Register(0005)|Output Report", "|||Length Field(0006)|Output Report",
        "|||0B0A 0D0C|Output Report"}},
      {"InputReportRead", QStringLiteral("S 59 0C 00 AA BB P"), {"|||000C BBAA|Input Report"}},
      {"EmptyInputRead", QStringLiteral("S 59 00 00 P"), {"|||Length Field(0000)|Input Report"}},
      {"ThreeWrittenBytesAreACommand",
       QStringLiteral("S 58 01 02 03 P"),
       {"0|2C|3|Command Register(0201)|Request"}},
      {"TwoWrittenBytesGiveNoRow", QStringLiteral("S 58 01 02 P"), {}},
      {"AStartInsideATransferKeepsIt",
       QStringLiteral("S 58 05 00 S 38 02 P"),
       {"0|2C|3|Command Register(0005)|Request",
        "|||Command(0238)|Op Code(GET_REPORT);Report Type(FEATURE);Report ID(8h)"}},
      {"BytesOutsideATransferAreIgnored",
       QStringLiteral("41 42 S 58 05 00 04 00 0A 0B P 43"),
       {"0|2C|3|Output Register(0005)|Output Report", "|||Length Field(0004)|Output Report",
        "|||0B0A|Output Report"}},
      {"OpenAtTheEndIsCut", QStringLiteral("S 58 05 00"), {"0|2C|3|3 bytes|Transfer cut"}},
      {"CommandWithReportIdAndRead",
       QStringLiteral("S 58 05 00 1F 02 0F 06 00 Sr 59 04 00 AA BB P"),
       {"0|2C|3|Command Register(0005)|Request",
        "|||Command(021F)|Op Code(GET_REPORT);Report Type(INPUT);Report ID(Fh)", "|||Report ID(0F)|Request",
        "|||Data Register(0006)|Request", "1|2C|2|Length Field(0004)|Request", "|||BBAA|Input Report"}},
      // The bytes before the repeated START go; the transfer stays one with a
      // repeated START, so it reads as a command.
      {"HsModeCodeDiscardsTheBytes",
       QStringLiteral("S 08 01 Sr 59 0C 00 AA BB P"),
       {"0|2C|2|Command Register(000C)|Request",
        "|||Command(BBAA)|Op Code(RESERVED);Report Type(OUTPUT);Report ID(Ah)"}},
  };
}

class HIDRows : public testing::TestWithParam<RowCase> {};

TEST_P(HIDRows, RowsOfATransfer) {
  const RowCase& c = GetParam();
  QStringList want;
  for (const char* row : c.rows) want << QString::fromLatin1(row);
  EXPECT_EQ(Capture(c.script), Joined(want));
}

INSTANTIATE_TEST_SUITE_P(Cases, HIDRows, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

TEST(HIDOverI2CEngine, HIDDescriptorReadGivesARowPerField) {
  I2CTestCapture capture(660);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 58 01 00 Sr 59 %1 P").arg(QLatin1String(kHIDDescriptor)));
  capture.Capture();
  const QStringList rows = Rows(capture);
  ASSERT_EQ(rows.size(), 15);
  EXPECT_EQ(rows[0].toStdString(), "0|2C|3|HID Descriptor Address (0001)|HID Descriptor");
  EXPECT_EQ(rows[1].toStdString(), "1|2C|2|wHIDDescLength(001E)|30 bytes HID Descriptor");
  EXPECT_EQ(rows[2].toStdString(), "|||bcdVersion(0100)|Compliant with Version 1.00");
  EXPECT_EQ(rows[3].toStdString(), "|||wReportDescLength(0040)|64 bytes Report Descriptor");
  EXPECT_EQ(rows[11].toStdString(), "|||wVendorID(045E)|Vendor ID 0x045E");
  EXPECT_EQ(rows[12].toStdString(), "|||wProductID(1234)|Device ID 1234");
  EXPECT_EQ(rows[13].toStdString(), "|||wVersionID(0102)|Version 1.02");
  EXPECT_EQ(rows[14].toStdString(), "|||RESERVED(00000000)|RESERVED");
  EXPECT_LT(capture.Row(0).timeStamp, capture.Row(14).timeStamp);
  EXPECT_EQ(static_cast<cPAHIDOverI2C_FWData*>(capture.context.engine)->transferKind(), 0);
}

TEST(HIDOverI2CEngine, ReportDescriptorItems) {
  I2CTestCapture capture(660);
  auto w = capture.Writer();
  WriteI2CScript(w,
                 QStringLiteral("S 58 02 00 Sr 59 05 0D 09 04 A1 01 85 01 85 00 C0 26 FF 00 81 02 82 02 01 "
                                "65 11 55 0E 09 99 A9 01 P"));
  capture.Capture();
  QStringList fields;
  for (qint64 r = 0; r < capture.RowCount(); ++r) fields << capture.Text(r, Cell::kFieldCell);
  const QStringList want = {
      "Report Descriptor Address (0002)",
      "(05 0D)  USAGE_PAGE(Digitizers)",
      "(09 04)  USAGE(Touch Screen)",
      "(A1 01)  COLLECTION(Application)",
      "(85 01)  REPORT_ID(01)",
      "(85 00)  REPORT_ID(Reserved)",
      "(C0)  END_COLLECTION",
      "(26 FF)  LOGICAL_MAXIMUM(FF)",
      "(81 02)  INPUT(Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol)",
      "(82 102)  INPUT(Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol,Buf)",
      "(65 11)  UNIT(SI Lin:Distance)",
      "(55 0E)  UNIT_EXPONENT(-2)",
      "(09 99)  USAGE(Vendor Usage)",
      "(A9 01)  DELIMITER(Open)",
  };
  EXPECT_EQ(Joined(fields), Joined(want));
  EXPECT_EQ(capture.Text(1, Cell::kInfoCell), QStringLiteral("Report Descriptor"));
  EXPECT_EQ(capture.Text(1, Cell::kStatusCell), QStringLiteral("1")) << "the read half's header";
  EXPECT_EQ(capture.Text(2, Cell::kStatusCell), QString());
}

TEST(HIDOverI2CEngine, AnUnknownPrefixTurnsTheRestIntoRawItems) {
  I2CTestCapture capture(660);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 58 02 00 Sr 59 07 AA 05 0D 09 04 P"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 4);
  EXPECT_EQ(capture.Text(1, Cell::kFieldCell), QStringLiteral("(07 AA) ----"));
  EXPECT_EQ(capture.Text(2, Cell::kFieldCell), QStringLiteral("(05 0D) ----"));
  EXPECT_EQ(capture.Text(3, Cell::kFieldCell), QStringLiteral("(09 04) ----"));
}

TEST(HIDOverI2CEngine, AnEmptyInputAfterTheHIDDescriptorIsReportData) {
  const std::string rows =
      Capture(QStringLiteral("S 58 01 00 Sr 59 %1 P S 59 00 00 P").arg(QLatin1String(kHIDDescriptor)));
  EXPECT_NE(rows.find("|||0000|Input Report"), std::string::npos) << rows;
}

TEST(HIDOverI2CEngine, LongTransfersAreCutNotLost) {
  I2CTestCapture capture(660);
  auto w = capture.Writer();
  w.Start(1);
  w.Byte(1, 0x59);
  for (int i = 0; i < 1100; ++i) w.Byte(1, quint8(i));
  w.Stop(1);
  WriteI2CScript(w, QStringLiteral("S 59 0C 00 AA BB P"));
  capture.Capture(1000);
  EXPECT_EQ(Joined(Rows(capture)), "0|2C|2|1024 bytes|Transfer cut\n|||000C BBAA|Input Report");
}

TEST(HIDOverI2CEngine, TenBitAddressing) {
  I2CTestCapture capture(660);
  auto* param = static_cast<cHIDOverI2CParam*>(capture.context.param);
  param->SetInt(cHIDOverI2CParam::kAddressModeAt, 2);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S F2 34 05 00 04 00 0A 0B P"));
  capture.Capture();
  ASSERT_GE(capture.RowCount(), 1);
  EXPECT_EQ(capture.Row(0).cells[Cell::kAddressCell].toUInt(), 0x134u);
  EXPECT_EQ(param->Int(cHIDOverI2CParam::kLastRowTenBitAt), 1);
  char title[32];
  ASSERT_TRUE(capture.context.ColumnTitleAt(2, title, 0));
  EXPECT_STREQ(title, "Address(10b)");
}

TEST(HIDOverI2CEngine, ANewCaptureStartsEmpty) {
  I2CTestCapture capture(660);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 58 05 00"));
  capture.context.FeedCaptureData(reinterpret_cast<const char*>(capture.bytes.data()),
                                  int(capture.bytes.size()), 3);
  auto w2 = capture.Writer();
  WriteI2CScript(w2, QStringLiteral("S 59 0C 00 AA BB P"));
  capture.Capture();
  EXPECT_EQ(Joined(Rows(capture)), "0|2C|3|3 bytes|Transfer cut\n|||000C BBAA|Input Report");
}

TEST(HIDOverI2CEngine, BadFeedArguments) {
  I2CTestCapture capture(660);
  const char block[16] = {};
  EXPECT_EQ(capture.context.FeedCaptureData(nullptr, 16, 3), 0);
  EXPECT_EQ(capture.context.FeedCaptureData(block, -4, 3), 0);
  EXPECT_EQ(capture.context.FeedCaptureData(block, 16, 7), 0);
  EXPECT_EQ(capture.RowCount(), 0);
  quint32 seed = 99;
  for (int round = 0; round < 30; ++round) {
    QByteArray bytes(int(seed % 3000), '\0');
    for (char& b : bytes) {
      seed = seed * 1664525u + 1013904223u;
      b = char(seed >> 24);
    }
    const int cut = bytes.isEmpty() ? 0 : int(seed % bytes.size());
    capture.context.FeedCaptureData(bytes.constData(), cut, 3);
    capture.context.FeedCaptureData(bytes.constData() + cut, bytes.size() - cut, 2);
    capture.context.FeedCaptureData(nullptr, 0, 0);
  }
}

TEST(HIDReportTables, TablesAreWhole) {
  for (const HIDReportTables::ReportItem& item : HIDReportTables::HIDReportItemTable) {
    ASSERT_NE(item.name, nullptr);
    EXPECT_GE(item.length, 1);
    EXPECT_EQ(HIDReportTables::FindReportItem(item.prefix), &item) << item.prefix;
  }
  EXPECT_EQ(HIDReportTables::FindReportItem(0x07), nullptr);
  EXPECT_EQ(HIDReportTables::FindReportItem(0x00), nullptr);
  EXPECT_EQ(HIDReportTables::MainItemFlags(0x02), QStringLiteral("Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol"));
  EXPECT_EQ(HIDReportTables::MainItemFlags(0x1FF),
            QStringLiteral("Cnst,Var,Rel,Wrap,NLin,NPrf,Null,Vol,Buf"));
  EXPECT_EQ(HIDReportTables::UsagePageName(0xFF00), QStringLiteral("Vendor Defined Page 1"));
  EXPECT_EQ(HIDReportTables::UnitName(0xF0D121), QStringLiteral("SI Lin:Volts"));
  EXPECT_EQ(HIDReportTables::CommandOpCode(14), QStringLiteral("VENDOR RESERVED"));
}

}  // namespace
