#include "pa/framework/cProtocolStat.h"
#include "pa/hidoveri2c/HIDOverI2CFilterWidget.h"
#include "pa/hidoveri2c/cHIDOverI2CFilter.h"
#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/i2c/I2CStatItems.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace I2CStatItems;

const char* kDescriptorRead =
    "S 58 01 00 Sr 59 1E 00 00 01 40 00 02 00 03 00 20 00 04 00 00 00 05 00 06 00 5E 04 34 12 02 01 00 00 00 "
    "00 P";

TEST(HIDOverI2CStatistics, ADescriptorReadCountsBothAddressPhases) {
  for (int mode : {0, 1}) {
    I2CTestCapture capture(660);
    static_cast<cHIDOverI2CParam*>(capture.context.param)->SetInt(cHIDOverI2CParam::kAddressModeAt, mode);
    auto w = capture.Writer();
    WriteI2CScript(w, QString::fromLatin1(kDescriptorRead));
    capture.Capture();
    QList<PTC_STAT*> tree;
    cProtocolStat::CopyStatItems(tree, *capture.context.GetStatItems(0));
    ASSERT_EQ(tree.size(), 4) << mode;
    EXPECT_STREQ(tree[0]->name, "HIDOverI2C Bus");
    EXPECT_STREQ(tree[1]->name, "7 bit Address: 2C") << "also in 8-bit mode";
    EXPECT_EQ(tree[2]->value1, 1) << "read";
    EXPECT_EQ(tree[3]->value1, 1) << "write";
    const QList<PTC_STAT*>& sub = *tree[1]->children;
    EXPECT_EQ(sub[kLength]->value2, 30);
    EXPECT_EQ(sub[kBucket64]->value1, 1);
    EXPECT_EQ(sub[kAckAddress]->value2, 2);
    cProtocolStat::FreeStatItems(tree);
  }
}

TEST(HIDOverI2CStatistics, TenBitAddressesAreNamedWithThreeDigits) {
  I2CTestCapture capture(660);
  static_cast<cHIDOverI2CParam*>(capture.context.param)->SetInt(cHIDOverI2CParam::kAddressModeAt, 2);
  auto w = capture.Writer();
  WriteI2CScript(w, QStringLiteral("S F2 34 05 00 04 00 P"));
  capture.Capture();
  QList<PTC_STAT*>* items = capture.context.GetStatItems(0);
  ASSERT_EQ(items->size(), 4);
  EXPECT_STREQ(items->at(1)->name, "10 bit Address: 134");
}

// Rows of a descriptor read (15), a report descriptor read (1 + 2), a
// command write (3) and an input read (1), tested in order as the page does.
struct FilterCase {
  const char* name;
  bool hid, notHid, report, notReport, writes, reads;
  int shown;
};

class HIDFilterRows : public testing::TestWithParam<FilterCase> {};

TEST_P(HIDFilterRows, HideTheNamedRows) {
  const FilterCase& c = GetParam();
  I2CTestCapture capture(660);
  auto w = capture.Writer();
  WriteI2CScript(
      w, QString::fromLatin1(kDescriptorRead) +
             QStringLiteral(" S 58 02 00 Sr 59 05 0D C0 P S 58 05 00 38 02 06 00 P S 59 0C 00 AA BB P"));
  capture.Capture();
  ASSERT_EQ(capture.RowCount(), 22);
  auto* filter = static_cast<cHIDOverI2CFilter*>(capture.context.filter);
  HIDOverI2CFilterWidget panel(filter);
  panel.m_CK_HID->setChecked(c.hid);
  panel.m_CK_NotHID->setChecked(c.notHid);
  panel.m_CK_ReportDesc->setChecked(c.report);
  panel.m_CK_NotReportDesc->setChecked(c.notReport);
  panel.m_CK_Write->setChecked(c.writes);
  panel.m_CK_Read->setChecked(c.reads);
  panel.FilterApply();
  QList<int> shown;
  for (int r = 0; r < capture.RowCount(); ++r)
    if (capture.context.IsRowShown(r, 0)) shown << r;
  QStringList texts;
  for (int r : shown) texts << QString::number(r);
  EXPECT_EQ(shown.size(), c.shown) << texts.join(QLatin1Char(' ')).toStdString();
}

const FilterCase kCases[] = {
    {"HIDDescriptor", true, false, false, false, false, false, 22 - 15},
    {"NotHIDDescriptor", false, true, false, false, false, false, 15},
    {"ReportDescriptor", false, false, true, false, false, false, 22 - 3},
    {"NotReportDescriptor", false, false, false, true, false, false, 3},
    // Rows without a code go with the last row that had one: the input
    // read's data row follows the command write and goes with it.
    {"Writes", false, false, false, false, true, false, 22 - 6},
    {"Reads", false, false, false, false, false, true, 6},
};

INSTANTIATE_TEST_SUITE_P(Cases, HIDFilterRows, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FilterCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(HIDOverI2CFilter, RecordsAndThePanel) {
  I2CTestCapture capture(660);
  auto* filter = static_cast<cHIDOverI2CFilter*>(capture.context.filter);
  std::vector<quint8> record(64, 0);
  qToLittleEndian<qint32>(64, record.data());
  record[4] = 1;
  qToLittleEndian<qint32>(3, record.data() + cHIDOverI2CFilter::kHideWritesAt);
  ASSERT_TRUE(capture.context.SetFilterData(record.data(), 0));
  PAReportRecord write;
  write.cells[2] = 3;
  PAReportRecord plain;
  EXPECT_FALSE(filter->IsShown(write));
  EXPECT_FALSE(filter->IsShown(plain)) << "a row without a code goes with the last write";
  ASSERT_TRUE(capture.context.SetFilterData(record.data(), 0));
  EXPECT_TRUE(filter->IsShown(plain)) << "loading a record forgets the direction";
  qToLittleEndian<qint32>(60, record.data());
  EXPECT_FALSE(capture.context.SetFilterData(record.data(), 0));

  HIDOverI2CFilterWidget panel(filter);
  EXPECT_EQ(panel.objectName(), QStringLiteral("HIDOverI2CFilterWidget"));
  panel.FilterUpdate2UI();
  EXPECT_TRUE(panel.m_CK_Write->isChecked());
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QTest::mouseClick(panel.m_CK_ReportDesc, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(panel.changed, 1);
  panel.FilterApply();
  EXPECT_EQ(filter->Int(cHIDOverI2CFilter::kHideReportAt), 1);
  panel.FilterClear();
  EXPECT_EQ(filter->Record()[cHIDOverI2CFilter::kOnAt], 0);
  EXPECT_FALSE(panel.m_CK_Write->isChecked());
}

}  // namespace
