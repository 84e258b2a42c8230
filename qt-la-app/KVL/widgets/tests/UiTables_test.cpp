#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <cstring>

#include "widgets/ProbeTables.h"
#include "widgets/ReportPaneTables.h"
#include "widgets/ThresholdPresets.h"
#include "widgets/UiChoiceLists.h"
#include "widgets/UiColorTables.h"

namespace {

TEST(UiTables, ColourRowsInOrderAndOpaque) {
  EXPECT_EQ(QColor(ColorPalette16[0]), QColor(155, 155, 155));
  EXPECT_EQ(QColor(ColorPalette16[5]), QColor(0, 162, 232));
  EXPECT_EQ(QColor(ColorPalette16[15]), QColor(0, 0, 0));
  EXPECT_EQ(QColor(ReportColors18[17]), QColor(0, 0, 255));
  EXPECT_EQ(QColor(RowColorTable16[13]), QColor(138, 243, 255));
  EXPECT_EQ(QColor(StateColors17[7]), QColor(185, 122, 87));
  EXPECT_EQ(QColor(DataBitColors9[8]), QColor(180, 180, 180));
  EXPECT_EQ(QColor(ClauseButtonColors[3]), QColor(255, 204, 153));
  EXPECT_EQ(QColor(ByteInputBackColor), QColor(180, 180, 180));
  for (QRgb c : ColorPalette16) EXPECT_EQ(qAlpha(c), 255);
}

TEST(UiTables, ChipEnableSetsListTheBitsOfTheirIndex) {
  EXPECT_STREQ(ChipEnableCombinations[0], " ");
  EXPECT_STREQ(ChipEnableCombinations[16], " ");
  for (int k = 1; k < 16; ++k) {
    QStringList chips;
    for (int n = 1; n <= 4; ++n)
      if (k & (1 << (n - 1))) chips << QString::number(n);
    EXPECT_EQ(QString(ChipEnableCombinations[k]), chips.join(',')) << k;
  }
}

TEST(UiTables, ListsEndWhereTheirReadersStop) {
  EXPECT_STREQ(UiLanguageCodes[1], "zh_TW");
  EXPECT_STREQ(UiLanguageCodes[3], "");
  EXPECT_STREQ(PaTimeUnits[3].unit, "s");
  EXPECT_EQ(PaTimeUnits[3].upperBoundFs, 0);
  EXPECT_EQ(PaTimeUnits[2].upperBoundFs, 1000000000000000LL);
  EXPECT_STREQ(PaTimeUnits[4].unit, "");
  EXPECT_STREQ(ProbeImages[5], "");
  EXPECT_STREQ(ReportRowIcons[2], "");
  EXPECT_STREQ(EmmcProbeChannelMap[13].signal, "");
  EXPECT_STREQ(EmmcProbeChannelMap[11].signal, "RST_n");
  EXPECT_EQ(EmmcProbeChannelMap[11].channel, kProbeChannelNotConnected);
  EXPECT_EQ(EmmcProbeChannelMap[11].index, 20);
  EXPECT_EQ(SdProbeChannelMap[3].channel, 49);
  EXPECT_STREQ(SdProbeChannelMap[8].signal, "");
  EXPECT_TRUE(ThresPresetsStandard[3].isNull());
  EXPECT_TRUE(ThresPresetsFull[6].isNull());
  EXPECT_EQ(ThresPresetsFullValues[5], 600);
  EXPECT_STREQ(DsoVendorNames[7], ":R & S");
  EXPECT_STREQ(ReportPaneIcons[3], ReportPaneIcons[4]);
  EXPECT_EQ(std::strlen(FileNameForbiddenChars), 9u);
  EXPECT_NE(std::strchr(FileNameForbiddenChars, '"'), nullptr);
  EXPECT_STREQ(SignButtonTexts[1], "-\n+");
}

}  // namespace
