#include "core/report/cPASaveCSVDat.h"
#include "core/report/InsertFileNameSuffix.h"

#include <gtest/gtest.h>

namespace {

TEST(cPASaveCSVDat, NewRecordHoldsTheDefaults) {
  const cPASaveCSVDat d;
  EXPECT_EQ(d.strReportTitle, "Power Sequence Report");
  EXPECT_EQ(d.nLinesPerFile, 32000);
  EXPECT_EQ(d.nRangeFrom, -1);
  EXPECT_EQ(d.nRangeTo, -1);
  EXPECT_EQ(d.nColumnFrom, -1);
  EXPECT_EQ(d.nColumnTo, -1);
  EXPECT_EQ(d.nRangeMode, 1u);
  EXPECT_FALSE(d.bLimitSize);
  EXPECT_EQ(d.nLimitSize, 64u);
  EXPECT_EQ(d.nShowMask, 0x34u);
  EXPECT_EQ(d.nCheckMask, 0x54u);
  EXPECT_TRUE(d.bShowColumnSelect);
  EXPECT_TRUE(d.bShowRowRange);
  EXPECT_EQ(d.WaveformOption.strRefCenterLabel, "TriggerPosition");
  EXPECT_EQ(d.WaveformOption.nHeight, 40u);
  EXPECT_EQ(d.WaveformOption.nWidth, 900u);
  EXPECT_TRUE(d.WaveformOption.ShowLabels.isEmpty());
  EXPECT_TRUE(d.WaveformOption.ShowLabelFlags.isEmpty());
  EXPECT_TRUE(d.WaveformOption.TestItems.isEmpty());
}

TEST(cPASaveCSVDat, SetDefaultKeepsTheKeptFields) {
  cPASaveCSVDat d;
  d.bRowRange = true;
  d.bReserved = true;
  d.nReserved = 7;
  d.bOverlapWaveform = true;
  d.nHtmlSaveType = 1;
  d.bUserDefinedInfo = true;
  d.strReserved = "r";
  d.strFileName = "x.csv";
  d.nLinesPerFile = 5;
  d.WaveformOption.TestItems.append(WAVEFORM_TEST_ITEM{});
  d.WaveformOption.bTestItems = true;
  d.SetDefault();
  EXPECT_TRUE(d.bRowRange);
  EXPECT_TRUE(d.bReserved);
  EXPECT_EQ(d.nReserved, 7u);
  EXPECT_TRUE(d.bOverlapWaveform);
  EXPECT_EQ(d.nHtmlSaveType, 1u);
  EXPECT_TRUE(d.bUserDefinedInfo);
  EXPECT_EQ(d.strReserved, "r");
  EXPECT_TRUE(d.strFileName.isEmpty());
  EXPECT_EQ(d.nLinesPerFile, 32000);
  EXPECT_TRUE(d.WaveformOption.TestItems.isEmpty());
  EXPECT_FALSE(d.WaveformOption.bTestItems);
}

TEST(cPASaveCSVDat, CopiesAreDeepButShareTheCursorTable) {
  const quint8 cursors[26] = {1, 0, 1};
  cPASaveCSVDat a;
  a.pCursorValid = cursors;
  a.strUserText = "text";
  a.WaveformOption.ShowLabels << "SCL";
  WAVEFORM_TEST_ITEM item;
  item.strName = "tSU";
  a.WaveformOption.TestItems.append(item);

  cPASaveCSVDat b(a);
  cPASaveCSVDat c;
  c = a;
  for (cPASaveCSVDat* copy : {&b, &c}) {
    copy->strUserText = "changed";
    copy->WaveformOption.ShowLabels << "SDA";
    copy->WaveformOption.TestItems[0].strName = "tHD";
    EXPECT_EQ(copy->pCursorValid, cursors);
  }
  EXPECT_EQ(a.strUserText, "text");
  EXPECT_EQ(a.WaveformOption.ShowLabels, QStringList{"SCL"});
  EXPECT_EQ(a.WaveformOption.TestItems[0].strName, "tSU");
}

TEST(InsertFileNameSuffix, NumbersThePartBeforeTheExtensionOfTheFileName) {
  const struct {
    const char* path;
    int number;
    const char* expected;
  } cases[] = {
      {"/out/report.csv", 0, "/out/report_0.csv"},
      {"/data.old/report.csv", 3, "/data.old/report_3.csv"},
      {"C:\\data.old\\report.csv", 3, "C:\\data.old\\report_3.csv"},
      {"report.old.csv", 0, "report.old_0.csv"},
      {"/out/report", 2, "/out/report_2"},
      {"/data.old/report", 1, "/data.old/report_1"},
      {"C:\\data.old\\report", 1, "C:\\data.old\\report_1"},
      {"name.", 4, "name_4."},
  };
  for (const auto& c : cases) EXPECT_EQ(InsertFileNameSuffix(c.path, c.number), c.expected) << c.path;
}

}  // namespace
