#include "pa/i2c/cI2CFilter.h"
#include "pa/i2c/cPAI2C_FWData.h"
#include "pa/i2c/I2CFilterWidget.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* name;
  const char* address7;  // empty: unset
  bool not7;
  const char* address10;
  const char* data;
  bool notData;
  bool hideWrites, hideReads, hideAcked, hideNacked;
  // Shown rows after the legend, as their row numbers.
  std::vector<int> shown;
};

// Rows: 1 write 28 "1A 2B", 2 read 28 "1A", 3 write 30 "1A 2B 3C", 4 10-bit
// write 012, 5 NACKed 40, 6 continuation-free read 28 no data.
const char* kScript = "S 50 1A 2B P S 51 1A P S 60 1A 2B 3C P S F0 12 1A 2B P S 80N P S 51 P";

const FilterCase kCases[] = {
    {"Address28", "28", false, "", "", false, false, false, false, false, {3, 4, 5}},
    {"NotAddress28", "28", true, "", "", false, false, false, false, false, {1, 2, 4, 6}},
    {"TenBit012", "", false, "12", "", false, false, false, false, false, {1, 2, 3, 5, 6}},
    {"DataPattern", "", false, "", "1A 2B", false, false, false, false, false, {2, 5, 6}},
    {"NotDataPattern", "", false, "", "1A 2B", true, false, false, false, false, {1, 3, 4}},
    {"ShortRowsStillMeetTheOtherTests", "", false, "", "1A 2B", false, false, true, false, false, {5}},
    {"Writes", "", false, "", "", false, true, false, false, false, {2, 6}},
    {"Reads", "", false, "", "", false, false, true, false, false, {1, 3, 4, 5}},
    {"AckedAddresses", "", false, "", "", false, false, false, true, false, {5}},
    {"NackedAddresses", "", false, "", "", false, false, false, false, true, {1, 2, 3, 4, 6}},
};

class I2CFilterRows : public testing::TestWithParam<FilterCase> {};

TEST_P(I2CFilterRows, HideTheNamedRows) {
  const FilterCase& c = GetParam();
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  WriteI2CScript(w, QString::fromLatin1(kScript));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 7);
  I2CFilterWidget panel(static_cast<cI2CFilter*>(capture.context.filter));
  panel.m_edAddrValue->setText(QString::fromLatin1(c.address7));
  panel.m_CK_Not7BitAddr->setChecked(c.not7);
  panel.m_edAddrValueEx->setText(QString::fromLatin1(c.address10));
  panel.m_edDataValue->setText(QString::fromLatin1(c.data));
  panel.m_CK_NotData->setChecked(c.notData);
  panel.m_CK_Write->setChecked(c.hideWrites);
  panel.m_CK_Read->setChecked(c.hideReads);
  panel.m_CK_ACKADDR->setChecked(c.hideAcked);
  panel.m_CK_NACKADDR->setChecked(c.hideNacked);
  panel.FilterApply();
  std::vector<int> shown;
  for (int r = 1; r < capture.RowCount(); ++r)
    if (capture.context.IsRowShown(r, 0)) shown.push_back(r);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, I2CFilterRows, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FilterCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(I2CFilter, ContinuationRowsGoWithTheirAddress) {
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  w.Start(1);
  w.Byte(1, 0x50);
  for (int i = 0; i < 66000; ++i) w.Byte(1, 0x55);
  w.Stop(1);
  WriteI2CScript(w, QStringLiteral("S 60 01 P"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 4);
  I2CFilterWidget panel(static_cast<cI2CFilter*>(capture.context.filter));
  panel.m_edAddrValue->setText(QStringLiteral("28"));
  panel.FilterApply();
  EXPECT_FALSE(capture.context.IsRowShown(1, 0));
  EXPECT_FALSE(capture.context.IsRowShown(2, 0)) << "the continuation row of 28";
  EXPECT_TRUE(capture.context.IsRowShown(3, 0));
}

TEST(I2CFilter, LoadingARecordBringsItsFieldsIntoRange) {
  I2CTestCapture capture(600);
  QByteArray record(cI2CFilter::kRecordBytes, '\0');
  auto put = [&record](int at, qint32 v) { qToLittleEndian(v, record.data() + at); };
  put(0, cI2CFilter::kRecordBytes);
  record[cI2CFilter::kOnAt] = 5;
  put(cI2CFilter::kAddressAt, 0x1234);
  put(cI2CFilter::kTenBitAddressAt, 0xFFFF);
  put(cI2CFilter::kHideWritesAt, 2);
  put(cI2CFilter::kHideReadsAt, 2);
  put(cI2CFilter::kPatternCountAt, 12);
  put(cI2CFilter::kPatternAt, 0x1FF);
  put(cI2CFilter::kAddressNotAt, 7);
  ASSERT_TRUE(capture.context.SetFilterData(record.constData(), 0));
  auto* filter = static_cast<cI2CFilter*>(capture.context.filter);
  EXPECT_EQ(filter->Int(cI2CFilter::kAddressAt), 0x34);
  EXPECT_EQ(filter->Int(cI2CFilter::kTenBitAddressAt), 0x3FF);
  EXPECT_EQ(filter->Int(cI2CFilter::kHideWritesAt), 0);
  EXPECT_EQ(filter->Int(cI2CFilter::kHideReadsAt), 2);
  EXPECT_EQ(filter->Int(cI2CFilter::kPatternCountAt), 8);
  EXPECT_EQ(filter->Int(cI2CFilter::kPatternAt), 0xFF);
  EXPECT_EQ(filter->Int(cI2CFilter::kAddressNotAt), 1);
  put(0, 120);
  EXPECT_FALSE(capture.context.SetFilterData(record.constData(), 0));
}

TEST(I2CFilterWidget, PatternTextsAndTheRoundTrip) {
  qint32 pattern[8];
  EXPECT_EQ(I2CFilterWidget::QStr2QUI32Buf(QStringLiteral("1A XY 300 2B"), pattern), 2);
  EXPECT_EQ(pattern[0], 0x1A);
  EXPECT_EQ(pattern[1], 0x2B);
  EXPECT_EQ(I2CFilterWidget::QStr2QUI32Buf(QStringLiteral("  1 2 3 4 5 6 7 8 9 "), pattern), 8);
  EXPECT_EQ(I2CFilterWidget::QUI32Buf2QStr(pattern, 8), QStringLiteral("1 2 3 4 5 6 7 8"));
  EXPECT_EQ(I2CFilterWidget::QUI32Buf2QStr(pattern, 12), QStringLiteral("1 2 3 4 5 6 7 8"));

  I2CTestCapture capture(600);
  auto* filter = static_cast<cI2CFilter*>(capture.context.filter);
  I2CFilterWidget panel(filter);
  EXPECT_EQ(panel.objectName(), QStringLiteral("I2CFilterWidget"));
  panel.m_edDataValue->setText(QString());
  panel.FilterApply();
  EXPECT_EQ(filter->Record()[cI2CFilter::kPatternSetAt], 0) << "an empty data edit sets no criterion";
  EXPECT_EQ(filter->Record()[cI2CFilter::kOnAt], 0);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QTest::keyClicks(panel.m_edAddrValue, QStringLiteral("2c"));
  EXPECT_EQ(panel.changed, 1);
  QTest::mouseClick(panel.m_CK_Read, Qt::LeftButton, {}, QPoint(8, 10));
  QTest::keyClicks(panel.m_edDataValue, QStringLiteral("a 0b"));
  panel.FilterApply();
  EXPECT_EQ(panel.changed, 0);
  I2CFilterWidget shown(filter);
  shown.FilterUpdate2UI();
  EXPECT_EQ(shown.m_edAddrValue->text(), QStringLiteral("2C"));
  EXPECT_EQ(shown.m_edDataValue->text(), QStringLiteral("A B"));
  EXPECT_TRUE(shown.m_CK_Read->isChecked());
  EXPECT_FALSE(shown.m_CK_Write->isChecked());
  shown.FilterClear();
  EXPECT_EQ(filter->Record()[cI2CFilter::kOnAt], 0);
  EXPECT_TRUE(shown.m_edAddrValue->text().isEmpty());
  EXPECT_EQ(filter->Int(cI2CFilter::kAddressAt), 0x2C) << "clearing only switches the filter off";
}

}  // namespace

namespace {

TEST(I2CFilter, AnUnsetDirectionLeavesRowsWithoutACode) {
  // Two captures in one list: the second capture's legend row has no RW code.
  I2CTestCapture capture(600);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S 50 01 P"));
  capture.Capture();
  auto w2 = capture.Writer();
  WriteI2CScript(w2, QStringLiteral("S 51 02 P"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 4);
  ASSERT_EQ(capture.Text(2, cPAI2C_FWData::kInfoCell), QStringLiteral("* = NACK"));
  I2CFilterWidget panel(static_cast<cI2CFilter*>(capture.context.filter));
  panel.m_CK_Write->setChecked(true);
  panel.FilterApply();
  EXPECT_FALSE(capture.context.IsRowShown(1, 0));
  EXPECT_TRUE(capture.context.IsRowShown(2, 0)) << "the unset read direction matches nothing";
  EXPECT_TRUE(capture.context.IsRowShown(3, 0));
}

}  // namespace
