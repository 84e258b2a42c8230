#include "pa/smbus/cSMBusFilter.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/smbus/SMBusFilterWidget.h"
#include "pa/smbus/cSMBusParam.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* name;
  const char* address;
  bool notAddress;
  const char* commands;
  bool notCommand;
  bool notSpd, validPec, invalidPec, acked, nacked, reads, writes;
  std::vector<int> shown;
};

// With PEC: rows 0 write 0B BatteryStatus (16), 1 its read (valid PEC),
// 2 write 50 offset 02, 3 its read (valid PEC), 4 send byte to 10 with a
// bad PEC, 5 NACKed quick read of 20 (no PEC cell).
const char* kScript = "S 16 16 Sr 17 80 10 18 P S A0 02 Sr A1 0B 15 P S 20 55 03 P S 41N P";

const FilterCase kCases[] = {
    {"Address0B", "B", false, "", false, false, false, false, false, false, false, false, {2, 3, 4, 5}},
    {"NotAddress0B", "B", true, "", false, false, false, false, false, false, false, false, {0, 1}},
    {"CommandAndItsRead",
     "",
     false,
     "16",
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     {2, 3, 4, 5}},
    {"NotCommand", "", false, "16", true, false, false, false, false, false, false, false, {0, 1}},
    {"NotSpd", "", false, "", false, true, false, false, false, false, false, false, {2, 3}},
    {"ValidPec", "", false, "", false, false, true, false, false, false, false, false, {0, 2, 4, 5}},
    {"InvalidPec", "", false, "", false, false, false, true, false, false, false, false, {0, 1, 2, 3, 5}},
    {"Acked", "", false, "", false, false, false, false, true, false, false, false, {0, 5}},
    {"Nacked", "", false, "", false, false, false, false, false, true, false, false, {0, 1, 2, 3, 4}},
    {"Reads", "", false, "", false, false, false, false, false, false, true, false, {0, 2, 4}},
    {"Writes", "", false, "", false, false, false, false, false, false, false, true, {1, 3, 5}},
};

class SMBusFilterRows : public testing::TestWithParam<FilterCase> {};

TEST_P(SMBusFilterRows, HideTheNamedRows) {
  const FilterCase& c = GetParam();
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  static_cast<cSMBusParam*>(capture.context.param)->SetInt(cSMBusParam::kPecAt, 1);
  auto w = capture.Writer();
  WriteI2CScript(w, QString::fromLatin1(kScript));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 6 + 2) << "BatteryStatus gives three rows";
  // The two extra rows of BatteryStatus follow its read row; the cases
  // count the packets' rows only.
  SMBusFilterWidget panel(static_cast<cSMBusFilter*>(capture.context.filter));
  panel.m_edAddrValue->setText(QString::fromLatin1(c.address));
  panel.m_CK_Not7BitAddr->setChecked(c.notAddress);
  panel.m_edCmdValue->setText(QString::fromLatin1(c.commands));
  panel.m_CK_NotCmdValue->setChecked(c.notCommand);
  panel.m_CK_NotSPD->setChecked(c.notSpd);
  panel.m_CK_VAILDPEC->setChecked(c.validPec);
  panel.m_CK_INVAILDPEC->setChecked(c.invalidPec);
  panel.m_CK_ACKADDR->setChecked(c.acked);
  panel.m_CK_NACKADDR->setChecked(c.nacked);
  panel.m_CK_Read->setChecked(c.reads);
  panel.m_CK_Write->setChecked(c.writes);
  panel.FilterApply();
  const int packetRows[] = {0, 1, 4, 5, 6, 7};
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i)
    if (capture.context.IsRowShown(packetRows[i], 0)) shown.push_back(i);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SMBusFilterRows, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FilterCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(SMBusFilter, LoadingARecordBringsItsFieldsIntoRange) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  QByteArray record(cSMBusFilter::kRecordBytes, '\0');
  auto put = [&record](int at, qint32 v) { qToLittleEndian(v, record.data() + at); };
  put(0, cSMBusFilter::kRecordBytes);
  record[cSMBusFilter::kOnAt] = 5;
  put(cSMBusFilter::kAddressAt, 0x1234);
  put(cSMBusFilter::kHideWritesAt, 2);
  put(cSMBusFilter::kHideReadsAt, 2);
  put(cSMBusFilter::kCommandCountAt, 9);
  put(cSMBusFilter::kCommandsAt, 0x1FF);
  put(cSMBusFilter::kCommandNotAt, 7);
  record[cSMBusFilter::kHideValidPecAt] = 9;
  ASSERT_TRUE(capture.context.SetFilterData(record.constData(), 0));
  auto* filter = static_cast<cSMBusFilter*>(capture.context.filter);
  EXPECT_EQ(filter->Int(cSMBusFilter::kAddressAt), 0x34);
  EXPECT_EQ(filter->Int(cSMBusFilter::kHideWritesAt), 0);
  EXPECT_EQ(filter->Int(cSMBusFilter::kHideReadsAt), 2);
  EXPECT_EQ(filter->Int(cSMBusFilter::kCommandCountAt), 8);
  EXPECT_EQ(filter->Int(cSMBusFilter::kCommandsAt), 0xFF);
  EXPECT_EQ(filter->Int(cSMBusFilter::kCommandNotAt), 1);
  EXPECT_EQ(filter->Record()[cSMBusFilter::kHideValidPecAt], 1);
  put(0, 124);
  EXPECT_FALSE(capture.context.SetFilterData(record.constData(), 0)) << "a record of another size";
}

TEST(SMBusFilterWidget, CommandTextAndTheRoundTrip) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  auto* filter = static_cast<cSMBusFilter*>(capture.context.filter);
  SMBusFilterWidget panel(filter);
  EXPECT_EQ(panel.objectName(), QStringLiteral("SMBusFilterWidget"));
  panel.FilterApply();
  EXPECT_EQ(filter->Record()[cSMBusFilter::kOnAt], 0) << "every field empty leaves the filter off";
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QTest::keyClicks(panel.m_edCmdValue, QStringLiteral("16 zz 20"));
  EXPECT_EQ(panel.changed, 1);
  QTest::keyClicks(panel.m_edAddrValue, QStringLiteral("5a"));
  QTest::mouseClick(panel.m_CK_INVAILDPEC, Qt::LeftButton, {}, QPoint(8, 8));
  panel.FilterApply();
  EXPECT_EQ(panel.changed, 0);
  EXPECT_EQ(filter->Int(cSMBusFilter::kCommandCountAt), 2);
  EXPECT_EQ(filter->Int(cSMBusFilter::kCommandsAt), 0x16);
  EXPECT_EQ(filter->Int(cSMBusFilter::kCommandsAt + 4), 0x20);
  EXPECT_EQ(filter->Int(cSMBusFilter::kAddressAt), 0x5A);
  SMBusFilterWidget shown(filter);
  shown.FilterUpdate2UI();
  EXPECT_EQ(shown.m_edCmdValue->text(), QStringLiteral("16 20"));
  EXPECT_EQ(shown.m_edAddrValue->text(), QStringLiteral("5A"));
  EXPECT_TRUE(shown.m_CK_INVAILDPEC->isChecked());
  EXPECT_FALSE(shown.m_CK_VAILDPEC->isChecked());
  shown.FilterClear();
  EXPECT_EQ(filter->Record()[cSMBusFilter::kOnAt], 0);
  EXPECT_TRUE(shown.m_edCmdValue->text().isEmpty());
}

}  // namespace
