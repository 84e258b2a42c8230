#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <array>

#include "trigger/level/LaChannelTrigger.h"
#include "trigger/level/LaTrigButton.h"
#include "trigger/level/ZqHorTabWidget.h"

namespace {

LaTrigBlock ResetBlock() {
  LaTrigBlock b;
  b.Reset();
  return b;
}

// Opens the state menu of button i by clicking it and picks a state.
void Choose(LaChannelTrigger& w, int i, int state) {
  QTest::mouseClick(w.button(i), Qt::LeftButton);
  QMenu* menu = w.stateMenu();
  menu->actions().at(state)->trigger();
  menu->hide();
}

}  // namespace

TEST(LaChannelTrigger, PodTextsAndMaskBits) {
  struct Case {
    int first;
    bool high;
    const char* text0;
    const char* text31;
    int bitOfButton5;
  };
  const Case cases[] = {
      {0, false, "A0", "A31", 5}, {32, false, "B0", "B31", 37}, {64, false, "C0", "C31", 69},
      {0, true, "B0", "B31", 1},  {32, true, "C0", "C31", 33},
  };
  for (const Case& c : cases) {
    QWidget parent;
    parent.resize(400, 300);
    LaChannelTrigger w(32, c.first, c.high, &parent);
    EXPECT_EQ(c.text0, w.button(0)->text().toStdString());
    EXPECT_EQ(c.text31, w.button(31)->text().toStdString());
    EXPECT_EQ(!c.high, w.button(0)->isEnabled());
    EXPECT_EQ(!c.high, w.button(3)->isEnabled());
    EXPECT_TRUE(w.button(4)->isEnabled());

    w.setButtonState(5, ChTrigHigh);
    w.setButtonState(6, ChTrigEither);
    LaTrigBlock b = ResetBlock();
    w.GetTrigMasks(3, &b, c.high);
    EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelValueMask, 3, c.bitOfButton5)) << c.first << c.high;
    EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelEnableMask, 3, c.bitOfButton5));
    EXPECT_TRUE(b.maskBit(LaTrigBlock::RisingEdgeMask, 3, c.bitOfButton5 + 1));
    EXPECT_TRUE(b.maskBit(LaTrigBlock::FallingEdgeMask, 3, c.bitOfButton5 + 1));
    EXPECT_FALSE(b.anyBitInLevel(LaTrigBlock::LevelEnableMask, 2)) << "other levels untouched";
  }
  // Byte placement: channel 70 is bit 6 of the high word of level 1.
  QWidget parent;
  LaChannelTrigger third(32, 64, false, &parent);
  third.setButtonState(6, ChTrigLow);
  LaTrigBlock b = ResetBlock();
  third.GetTrigMasks(1, &b, false);
  EXPECT_EQ(0x40, b.bytes[LaTrigBlock::LevelEnableMask + 16 + 8]);
}

TEST(LaChannelTrigger, HighRateSkipsTheFirstFourButtons) {
  QWidget parent;
  LaChannelTrigger w(32, 0, true, &parent);
  LaTrigBlock b = ResetBlock();
  for (int ch = 0; ch < 32; ++ch) b.setMaskBit(LaTrigBlock::LevelEnableMask, 0, ch, true);
  w.SetFromTrigMasks(0, &b, true);
  EXPECT_EQ(ChTrigAny, w.buttonState(0)) << "never set from the masks";
  EXPECT_EQ(ChTrigLow, w.buttonState(4));
  w.setButtonState(0, ChTrigHigh);
  LaTrigBlock out = ResetBlock();
  w.GetTrigMasks(0, &out, true);
  EXPECT_FALSE(out.maskBit(LaTrigBlock::LevelValueMask, 0, 0)) << "never written into the masks";
  EXPECT_TRUE(out.maskBit(LaTrigBlock::LevelEnableMask, 0, 0)) << "button 4 is bit 0";
  EXPECT_FALSE(out.maskBit(LaTrigBlock::LevelEnableMask, 0, 28));
}

TEST(LaChannelTrigger, ReadBackRulesAndFirstPodClearing) {
  QWidget parent;
  LaChannelTrigger w(8, 0, false, &parent);
  LaTrigBlock b = ResetBlock();
  b.setMaskBit(LaTrigBlock::LevelEnableMask, 0, 0, true);
  b.setMaskBit(LaTrigBlock::LevelValueMask, 0, 0, true);
  b.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 0, true);  // level wins
  b.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 1, true);
  b.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 2, true);
  b.setMaskBit(LaTrigBlock::FallingEdgeMask, 0, 2, true);
  b.setMaskBit(LaTrigBlock::FallingEdgeMask, 0, 3, true);
  b.setMaskBit(LaTrigBlock::LevelEnableMask, 0, 4, true);
  b.setMaskBit(LaTrigBlock::LevelValueMask, 0, 5, true);  // value alone means nothing
  w.SetFromTrigMasks(0, &b, false);
  const int expected[8] = {ChTrigHigh, ChTrigRising, ChTrigEither, ChTrigFalling,
                           ChTrigLow,  ChTrigAny,    ChTrigAny,    ChTrigAny};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], w.buttonState(i)) << i;

  LaTrigBlock other = ResetBlock();
  other.setMaskBit(LaTrigBlock::LevelEnableMask, 0, 100, true);
  w.SetAllAny();
  w.GetTrigMasks(0, &other, false);
  EXPECT_FALSE(other.maskBit(LaTrigBlock::LevelEnableMask, 0, 100)) << "the first pod erases the level";

  LaChannelTrigger second(8, 32, false, &parent);
  other.setMaskBit(LaTrigBlock::LevelEnableMask, 0, 3, true);
  second.GetTrigMasks(0, &other, false);
  EXPECT_TRUE(other.maskBit(LaTrigBlock::LevelEnableMask, 0, 3)) << "other pods only add";
}

TEST(LaChannelTrigger, OneEdgePerWidgetThroughTheMenu) {
  QWidget parent;
  parent.resize(400, 300);
  LaChannelTrigger w(32, 0, false, &parent);
  parent.show();
  QSignalSpy edge(&w, &LaChannelTrigger::sig_SelEdgeTrig);

  Choose(w, 7, ChTrigRising);
  EXPECT_EQ(1, edge.count());
  Choose(w, 3, ChTrigLow);
  EXPECT_EQ(ChTrigRising, w.buttonState(7)) << "a level choice leaves the edge";
  EXPECT_EQ(1, edge.count());
  Choose(w, 3, ChTrigEither);
  EXPECT_EQ(ChTrigEither, w.buttonState(3));
  EXPECT_EQ(ChTrigAny, w.buttonState(7));
  EXPECT_EQ(2, edge.count());

  QWidget fresh;
  LaChannelTrigger idle(8, 0, false, &fresh);
  idle.stateMenu()->actions().at(ChTrigHigh)->trigger();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ChTrigAny, idle.buttonState(i)) << "no button opened the menu";
}

TEST(LaChannelTrigger, ButtonGridFromTheRightEdge) {
  QWidget parent;
  parent.resize(405, 410);  // bw = (405 - 45) / 8 = 45, bh = (410 - 90) / 8 = 40
  LaChannelTrigger w(5, 0, false, &parent);
  w.resize(405, 410);
  EXPECT_EQ(QRect(QPoint(405 - 50, 10), QPoint(405 - 50 + 45, 50)), w.button(0)->geometry());
  EXPECT_EQ(QRect(QPoint(405 - 250, 10), QPoint(405 - 250 + 45, 50)), w.button(4)->geometry());
  LaChannelTrigger full(32, 0, false, &parent);
  full.resize(405, 410);
  EXPECT_EQ(60, full.button(8)->geometry().top());
  EXPECT_EQ(405 - 400, full.button(15)->geometry().left());
}

TEST(ZqHorTabWidget, TabsSelectByStripRow) {
  ZqHorTabWidget tabs(nullptr);
  tabs.resize(300, 200);
  QMouseEvent* none = nullptr;
  (void)none;
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(0, tabs.currentIndex()) << "no tabs: clicks ignored";
  EXPECT_EQ(0, tabs.stripWidth());

  QWidget* pages[3];
  for (int i = 0; i < 3; ++i) {
    pages[i] = new QWidget(&tabs);
    tabs.AddTab(QStringLiteral("POD %1").arg(QChar('A' + i)), pages[i]);
  }
  tabs.SetTabButtonColors(false);
  tabs.show();
  const int s = tabs.stripWidth();
  EXPECT_GT(s, 30);
  EXPECT_EQ(QPoint(s + 1, 0), pages[0]->pos());
  EXPECT_EQ(QSize(300 - s - 3, 198), pages[0]->size());

  const struct {
    int y;
    int expect;
  } clicks[] = {{59, 1}, {60, 2}, {95, 2}, {5, 0}};
  for (const auto& c : clicks) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(5, c.y));
    EXPECT_EQ(c.expect, tabs.currentIndex()) << "y " << c.y;
  }
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(s + 5, 40));
  EXPECT_EQ(0, tabs.currentIndex()) << "clicks right of the strip are ignored";
  EXPECT_TRUE(pages[0]->isVisible());
  EXPECT_FALSE(pages[1]->isVisible());
  tabs.SetCurrentTab(5);
  EXPECT_EQ(0, tabs.currentIndex());

  const QImage shot = tabs.grab().toImage();
  EXPECT_EQ(QColor(200, 229, 255).rgb(), shot.pixel(3, 45)) << "strip colour under tab 1";
  EXPECT_EQ(QColor(227, 242, 255).rgb(), shot.pixel(3, 15)) << "selected cell in the page colour";
  EXPECT_EQ(QColor(185, 185, 185).rgb(), shot.pixel(s, 100)) << "strip line below the tabs";
}

TEST(LaTrigButton, GlyphShowsOverTheButtonBackground) {
  QWidget parent;
  parent.resize(405, 410);
  LaChannelTrigger w(8, 0, true, &parent);
  w.resize(405, 410);
  parent.show();
  auto inkIn = [](LaTrigButton* b) {
    const QImage img = b->grab().toImage();
    const int right = b->width() - 1;
    const int textRight = (2 * right + 2) / 3;
    const QRect glyph((b->width() + textRight) / 2 - 5, (b->height() - 1) / 2 - 8, 12, 16);
    int red = 0, grey = 0, black = 0;
    for (int y = glyph.top(); y <= glyph.bottom(); ++y) {
      for (int x = glyph.left(); x <= glyph.right(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
          ++red;
        else if (c == QColor(Qt::gray))
          ++grey;
        else if (c == QColor(Qt::black))
          ++black;
      }
    }
    return std::array<int, 3>{red, grey, black};
  };
  w.setButtonState(5, ChTrigHigh);
  const auto high = inkIn(w.button(5));
  EXPECT_GT(high[0], 5) << "red digit 1";
  const auto any = inkIn(w.button(6));
  EXPECT_EQ(0, any[0]);
  EXPECT_GT(any[2], 5) << "black X";
  const auto disabled = inkIn(w.button(0));
  EXPECT_EQ(0, disabled[0]);
  EXPECT_GT(disabled[1], 5) << "grey disabled glyph";
}
