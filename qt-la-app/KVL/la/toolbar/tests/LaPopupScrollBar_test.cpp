#include "la/toolbar/LaPopupScrollBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct MapCase {
  double max, offset, step;
  int precision;
  const char* format;
  int position;
  double value;
  const char* text;
};

TEST(LaPopupScrollBar, SliderPositionsMapCappedAndFormatted) {
  const std::vector<MapCase> cases = {
      {3300, 0, 10, 0, "%1", 400, 3300, "3300"},  // capped at the largest value, not 4000
      {3300, 0, 10, 0, "%1 mV", 120, 1200, "1200 mV"},
      {5, -5, 0.1, 3, "%1", 25, -2.5, "-2.5"},
      {5, 0.5, 0.25, 2, "%1 V", 3, 1.25, "1.3 V"},
      {1e12, 0, 1e10, 0, "%1", 99, 9.9e11, "-2147483648"},  // outside int: the smallest int
  };
  for (const MapCase& c : cases) {
    LaPopupScrollBar popup;
    popup.SetValueMapping(c.max, c.offset, c.step, c.precision, c.format);
    auto* slider = popup.findChild<QSlider*>("slSlider");
    auto* slider2 = popup.findChild<QSlider*>("slSlider2");
    slider->setRange(0, 1000);
    slider2->setRange(0, 1000);
    QSignalSpy moved(&popup, &LaPopupScrollBar::sig_sliderMoved);
    slider->setValue(c.position);
    slider2->setValue(c.position);
    EXPECT_DOUBLE_EQ(popup.SliderValue1(), c.value) << c.position;
    EXPECT_DOUBLE_EQ(popup.SliderValue2(), c.value) << c.position;
    EXPECT_EQ(popup.findChild<QLineEdit*>("edValue")->text(), QString(c.text));
    EXPECT_EQ(popup.findChild<QLineEdit*>("edValue2")->text(), QString(c.text));
    EXPECT_EQ(moved.count(), c.position ? 2 : 0);
  }
}

TEST(LaPopupScrollBar, KeyPressOnSliderUpdatesItsOwnBoxOnly) {
  LaPopupScrollBar popup;
  popup.SetValueMapping(3300, 0, 10, 0, "%1");
  popup.show();
  auto* slider2 = popup.findChild<QSlider*>("slSlider2");
  slider2->setRange(0, 400);
  slider2->setFocus();
  QSignalSpy moved(&popup, &LaPopupScrollBar::sig_sliderMoved);
  QTest::keyClick(slider2, Qt::Key_Right);
  EXPECT_EQ(moved.count(), 1);
  EXPECT_EQ(popup.findChild<QLineEdit*>("edValue2")->text(), "10");
  EXPECT_EQ(popup.findChild<QLineEdit*>("edValue")->text(), "0");
}

TEST(LaPopupScrollBar, HidingTheSecondPodHidesBothPodLabels) {
  LaPopupScrollBar popup;
  popup.show();
  popup.SetSecondPodVisible(false);
  for (const char* name : {"labelPod1", "labelPod2", "lbUnit2", "edValue2", "slSlider2"})
    EXPECT_FALSE(popup.findChild<QWidget*>(name)->isVisible()) << name;
  for (const char* name : {"slSlider", "edValue", "lbUnit", "label", "label_2"})
    EXPECT_TRUE(popup.findChild<QWidget*>(name)->isVisible()) << name;
  popup.SetSecondPodVisible(true);
  EXPECT_TRUE(popup.findChild<QWidget*>("labelPod1")->isVisible());
  EXPECT_TRUE(popup.findChild<QWidget*>("slSlider2")->isVisible());
}

TEST(LaPopupScrollBar, LosingFocusHidesThePanel) {
  LaPopupScrollBar popup;
  popup.show();
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&popup, &out);
  EXPECT_FALSE(popup.isVisible());
}

TEST(LaPopupScrollBar, CornersAreCutFromTheMask) {
  LaPopupScrollBar popup;
  popup.resize(600, 160);
  popup.show();  // a hidden widget gets its resize event when shown
  const int r = popup.width() - 1, b = popup.height() - 1;
  ASSERT_EQ(popup.mask().boundingRect(), popup.rect());
  const QRegion mask = popup.mask();
  for (QPoint corner : {QPoint(0, 0), QPoint(r, 0), QPoint(r, b), QPoint(0, b)})
    EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
  for (QPoint inside : {QPoint(5, 0), QPoint(r / 2, b / 2), QPoint(0, b / 2), QPoint(r, b / 2), QPoint(4, 4)})
    EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
}

}  // namespace
