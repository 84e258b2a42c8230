#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "core/DisplayFonts.h"
#include "widgets/ChannelLabel.h"
#include "widgets/tests/SettingsFolder.h"

namespace {

QImage render(ChannelLabel& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  label.render(&image);
  return image;
}

// The darkest and lightest pixel of a region: text in the region shows as
// the extreme away from the background.
bool hasPixel(const QImage& image, const QRect& region, const std::function<bool(QColor)>& test) {
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (test(image.pixelColor(x, y))) return true;
  return false;
}

class ChannelLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearDisplayFontCache(); }
  void TearDown() override { ClearDisplayFontCache(); }
  SettingsFolder folder;
};

TEST_F(ChannelLabelTest, BackgroundAndTextColourByStateAndKind) {
  const struct {
    int kind;
    int selected;
    bool enabled;
    QColor background;
    QColor text;
  } cases[] = {
      {0, 0, false, QColor(240, 240, 240), Qt::gray}, {0, 0, true, QColor(240, 240, 240), Qt::black},
      {1, 0, true, QColor(255, 255, 196), Qt::black}, {2, 0, true, QColor(200, 255, 255), Qt::black},
      {4, 0, true, QColor(254, 220, 230), Qt::black}, {5, 0, true, QColor(255, 220, 169), Qt::black},
      {3, 0, true, QColor(240, 240, 240), Qt::black}, {0, 1, true, QColor(0, 0, 255), Qt::white},
      {4, 1, false, QColor(0, 0, 255), Qt::white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " selected " << c.selected << " enabled "
                                    << c.enabled);
    ChannelLabel label;
    label.resize(200, 40);
    label.RowKind = c.kind;
    label.Selected = c.selected;
    label.setEnabled(c.enabled);
    label.SetTexts("WWWWWW", "");
    const QImage image = render(label);
    EXPECT_EQ(image.pixelColor(60, 2), c.background);
    const QRect text(2, 5, QFontMetrics(GetDisplayFont(1)).horizontalAdvance("WWWWWW"), 30);
    EXPECT_TRUE(hasPixel(image, text, [&](QColor p) { return p == c.text; }));
  }
}

TEST_F(ChannelLabelTest, WideDecodeTextStartsAtTheLeftEdge) {
  ChannelLabel label;
  label.resize(120, 40);
  label.SetTexts("", "short");
  QImage image = render(label);
  const QRect leftQuarter(0, 20, 30, 20);
  const auto dark = [](QColor p) { return p.value() < 128; };
  EXPECT_FALSE(hasPixel(image, leftQuarter, dark));  // right-aligned when it fits
  label.SetTexts("", "a decode text much wider than the label");
  image = render(label);
  EXPECT_TRUE(hasPixel(image, QRect(0, 20, 12, 20), dark));
}

TEST_F(ChannelLabelTest, AdvancedIconOnlyForDecodeKindsAndItsSquareFollowsTheHeight) {
  QWidget parent;
  ChannelLabel label(&parent);
  label.resize(200, 12);
  label.ShowAdvanced = true;
  label.RowKind = 1;
  EXPECT_EQ(label.AdvancedIconRect(), QRect(200 - 10 - 2, 2, 10, 10));
  label.resize(200, 40);
  EXPECT_EQ(label.AdvancedIconRect(), QRect(200 - 15 - 2, 2, 15, 15));

  label.move(30, 50);
  const QPoint inIcon = label.mapToParent(label.AdvancedIconRect().center());
  const struct {
    int kind;
    bool show;
    bool hits;
  } cases[] = {{1, true, true}, {2, true, true}, {4, true, false}, {0, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    label.RowKind = c.kind;
    label.ShowAdvanced = c.show;
    EXPECT_EQ(label.HitsAdvancedIcon(inIcon), c.hits) << c.kind << " " << c.show;
  }
  EXPECT_FALSE(label.HitsAdvancedIcon(label.mapToParent(QPoint(100, 20))));
}

TEST_F(ChannelLabelTest, TriangleHitsXFiveToSixteenAroundTheMiddle) {
  QWidget parent;
  ChannelLabel label(&parent);
  label.resize(200, 40);
  label.move(10, 100);
  const int top = (40 - 12) / 2;
  const struct {
    QPoint point;
    bool hits;
  } cases[] = {{{5, top}, true},       {{16, top + 11}, true}, {{4, top + 5}, false},
               {{17, top + 5}, false}, {{10, top - 1}, false}, {{10, top + 12}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(label.HitsTriangle(label.mapToParent(c.point)), c.hits) << c.point.x() << "," << c.point.y();

  label.HasTriangle = true;
  label.Expanded = false;
  QImage image = render(label);
  EXPECT_EQ(image.pixelColor(9 + 1, top + 6), QColor(Qt::black));    // inside the right-pointing shape
  EXPECT_NE(image.pixelColor(5 + 11, top + 11), QColor(Qt::black));  // lower-right corner empty
  label.Expanded = true;
  image = render(label);
  EXPECT_EQ(image.pixelColor(5 + 11, top + 10), QColor(Qt::black));
  label.Selected = 1;
  image = render(label);
  EXPECT_EQ(image.pixelColor(5 + 11, top + 10), QColor(Qt::white));
}

TEST_F(ChannelLabelTest, CaptionUsesDisplayFontOne) {
  ChannelLabel label;
  label.resize(400, 60);
  label.SetTexts("MMMMMMMMMM", "");
  auto rightmostDark = [&]() {
    const QImage image = render(label);
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y).value() < 100) right = std::max(right, x);
    return right;
  };
  const int small = rightmostDark();
  folder.store(SettingsFolder::entry("Channel label", "Arial,20,-1,5,50,0,0,0,0,0"));
  ReadFontSetting();
  const int large = rightmostDark();
  EXPECT_GT(large, small + 40);
  EXPECT_NEAR(large, 2 + QFontMetrics(GetDisplayFont(1)).horizontalAdvance("MMMMMMMMMM"), 4);
}

}  // namespace
