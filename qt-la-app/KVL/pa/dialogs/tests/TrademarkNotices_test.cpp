#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "pa/dialogs/TrademarkNotices.h"

namespace {

const QString R(QChar(0x00AE));
const QString TM(QChar(0x2122));

TEST(TrademarkNoticesTest, NoticeTexts) {
  const QString registeredMany = " are registered trademarks of MIPI Alliance, Inc.";
  const QString trademarkMany = " are trademarks of MIPI Alliance, Inc.";
  const QString i3cFixed =
      "MIPI and I3C are registered trademarks of MIPI Alliance, Inc. I3C Basic is a trademark of MIPI "
      "Alliance, Inc.";
  const struct {
    const char* name;
    QString (*function)(int);
    int flags;
    QString expected;
  } cases[] = {
      {"no words", MipiTrademarkText, 0, ""},
      {"no words under a list", CategoryFlagsText, 0, ""},
      {"one of each kind", MipiTrademarkText, 0x41,
       "MIPI" + R + " is a registered trademark of MIPI Alliance, Inc." + " RFFE" + TM +
           " is a trademark of MIPI Alliance, Inc."},
      {"trademark only", MipiTrademarkText, 0x80, "SPMI" + TM + " is a trademark of MIPI Alliance, Inc."},
      {"two registered", MipiTrademarkText, 0x05, "DSI" + R + " and MIPI" + R + registeredMany},
      {"all words", MipiTrademarkText, 255,
       "DSI" + R + ", I3C" + R + ", and MIPI" + R + registeredMany + " CSI" + TM + ", D-PHY" + TM +
           ", I3C Basic" + TM + ", RFFE" + TM + ", and SPMI" + TM + trademarkMany},
      {"I3C and I3C Basic under a list", CategoryFlagsText, 0x0A, i3cFixed},
      {"MIPI, I3C and I3C Basic under a list", CategoryFlagsText, 0x0B, i3cFixed},
      {"I3C and DSI under a list", CategoryFlagsText, 0x06,
       i3cFixed + " DSI" + R + " is a registered trademark of MIPI Alliance, Inc."},
      {"I3C with trademark words under a list", CategoryFlagsText, 0x32,
       i3cFixed + " CSI" + TM + " and D-PHY" + TM + trademarkMany},
      {"no I3C under a list", CategoryFlagsText, 0x09,
       "MIPI" + R + " is a registered trademark of MIPI Alliance, Inc. I3C Basic" + TM +
           " is a trademark of MIPI Alliance, Inc."},
      // Bits beyond the eight words name nothing and leave no stray blank.
      {"unknown bits under a list", CategoryFlagsText, 0x102, i3cFixed},
  };
  for (const auto& c : cases) EXPECT_EQ(c.function(c.flags), c.expected) << c.name;
}

TEST(TrademarkNoticesTest, MatchCategoryFlagsFindsWholeWordsIgnoringCase) {
  const struct {
    const char* name;
    int flags;
  } cases[] = {
      {"MIPI I3C Basic", 0x0B},
      {"mipi dsi", 0x05},
      {"I3CX", 0},
      {"I3C  basic", 0x0A},
      {"MIPI CSI-2", 0x11},
      {"D-PHY Lane", 0x20},
      {"DPHY", 0},
      {"RFFE", 0x40},
      {"SPMI 2.0", 0x80},
      {"I2C/I3C", 0x02},
      {"MIPIDSI", 0},
      {"", 0},
      {"eMMC", 0},
      {"I3C Basicx", 0x02},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchCategoryFlags(c.name), c.flags) << c.name;
}

TEST(TrademarkNoticesTest, JoinWithAndReadsAsEnglish) {
  const struct {
    QStringList items;
    QString expected;
  } cases[] = {
      {{}, ""},
      {{"a"}, "a"},
      {{"a", "b"}, "a and b"},
      {{"a", "b", "c"}, "a, b, and c"},
      {{"a", "b", "c", "d"}, "a, b, c, and d"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinWithAnd(c.items), c.expected) << c.items.join('|').toStdString();
}

}  // namespace
