#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include "widgets/cThresWidget.h"

namespace {

struct Parts {
  explicit Parts(cThresWidget& w)
      : bar(w.findChild<QProgressBar*>("m_ThresProgress")),
        slider(w.findChild<QSlider*>("m_ThresSlider")),
        list(w.findChild<QComboBox*>("m_CBSelectThres")),
        button(w.findChild<QToolButton*>("m_bnSchmitt")),
        check(w.findChild<QCheckBox*>("m_ckSchmitt")) {}
  QProgressBar* bar;
  QSlider* slider;
  QComboBox* list;
  QToolButton* button;
  QCheckBox* check;
};

TEST(cThresWidget, StartsAt1600MillivoltsWithTheStandardPresets) {
  cThresWidget w;
  Parts p(w);
  EXPECT_EQ(p.bar->format(), "1.60V");
  EXPECT_EQ(p.slider->value(), 760);
  EXPECT_EQ(w.GetThreshold(), 1600);
  ASSERT_EQ(p.list->count(), 4);
  EXPECT_EQ(p.list->itemText(0), "Quick Setup");
  EXPECT_EQ(p.list->itemText(1), "Vcc 5 V   (Threshold 2.5 V)");
  EXPECT_EQ(p.list->currentIndex(), 0);
  EXPECT_FALSE(p.button->isVisibleTo(&w));
  EXPECT_FALSE(p.check->isVisibleTo(&w));
  EXPECT_EQ(p.slider->maximum(), 1200);
  EXPECT_EQ(w.OwnerFlag, 0);
}

TEST(cThresWidget, ValueTextsPerMode) {
  const struct {
    int mode;
    int millivolts;
    const char* text;
    int threshold;
  } cases[] = {
      {0, 1234, "1.23V", 1230}, {0, -500, "-0.50V", -500},   {0, 0, "0.00V", 0},
      {0, 6000, "6.00V", 6000}, {0, -6000, "-6.00V", -6000}, {3, 1650, "1.7V", 1650},
      {3, 1950, "2.0V", 1950},  {2, 5950, "6.0V", 5950},     {2, -5990, "-6.0V", -5990},
      {5, 1600, "1.6V", 1600},  {2, 1234, "1.2V", 1230},     {0, -15, "-0.02V", -20},
  };
  for (const auto& c : cases) {
    cThresWidget w;
    if (c.mode != 0) w.SetThresholdMode(c.mode);
    QSignalSpy changed(&w, &cThresWidget::sig_m_ThresSlider_valueChanged);
    w.SetThreshold(c.millivolts);
    Parts p(w);
    EXPECT_EQ(p.bar->format().toStdString(), c.text) << c.mode << " " << c.millivolts;
    EXPECT_EQ(w.GetThreshold(), c.threshold) << c.mode << " " << c.millivolts;
    EXPECT_EQ(p.slider->value(), p.bar->value());
    EXPECT_EQ(changed.count(), c.threshold == 1600 && c.mode == 0 ? 0 : 1) << c.mode << " " << c.millivolts;
  }
}

TEST(cThresWidget, OutOfRangeValueKeepsThePreviousOne) {
  cThresWidget w;
  w.SetThresholdMode(3);
  w.SetThreshold(1200);
  w.SetThreshold(-100);  // position -10 lies outside 0..600
  EXPECT_EQ(w.GetThreshold(), 1200);
  EXPECT_EQ(Parts(w).bar->format(), "1.2V");
}

TEST(cThresWidget, PresetActsAsACommand) {
  cThresWidget w;
  w.show();
  Parts p(w);
  QSignalSpy changed(&w, &cThresWidget::sig_m_ThresSlider_valueChanged);
  // End picks the last entry, "Vcc 1.8 V (Threshold 0.9 V)".
  p.list->setFocus();
  QTest::keyClick(p.list, Qt::Key_End);
  EXPECT_EQ(w.GetThreshold(), 900);
  EXPECT_EQ(p.bar->format(), "0.90V");
  EXPECT_EQ(p.list->currentIndex(), 0);
  EXPECT_EQ(changed.count(), 1);

  // A click in the opened list.
  p.list->showPopup();
  QAbstractItemView* view = p.list->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QRect item = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(w.GetThreshold(), 2500);
  EXPECT_EQ(p.list->currentIndex(), 0);
  EXPECT_EQ(p.list->currentText(), "Quick Setup");
}

TEST(cThresWidget, SliderKeysMoveInSteps) {
  cThresWidget w;
  w.show();
  Parts p(w);
  QSignalSpy changed(&w, &cThresWidget::sig_m_ThresSlider_valueChanged);
  p.slider->setFocus();
  QTest::keyClick(p.slider, Qt::Key_Right);
  QTest::keyClick(p.slider, Qt::Key_Right);
  EXPECT_EQ(w.GetThreshold(), 1620);
  EXPECT_EQ(p.bar->format(), "1.62V");
  EXPECT_EQ(changed.count(), 2);
  QTest::keyClick(p.slider, Qt::Key_Home);
  EXPECT_EQ(w.GetThreshold(), -6000);
}

TEST(cThresWidget, ModeFiveHasSixPresetsAndHalfTheRange) {
  cThresWidget w;
  w.SetThresholdMode(5);
  Parts p(w);
  EXPECT_EQ(p.list->count(), 7);
  EXPECT_EQ(p.list->itemText(6), "Vcc 1.2 V (Threshold 0.6 V)");
  EXPECT_EQ(p.slider->maximum(), 600);
  EXPECT_EQ(p.bar->maximum(), 600);
  w.SetThresholdMode(3);
  EXPECT_EQ(p.list->count(), 3);
}

TEST(cThresWidget, SchmittSwitchesTheControlsOff) {
  cThresWidget w;
  w.ShowSchmitt(true);
  w.show();
  Parts p(w);
  w.SetSchmitt(true);
  EXPECT_FALSE(p.slider->isEnabled());
  EXPECT_FALSE(p.bar->isEnabled());
  EXPECT_FALSE(p.list->isEnabled());
  EXPECT_TRUE(p.button->isEnabled());
  EXPECT_EQ(w.GetSchmittText(), "ON");

  QTest::mouseClick(p.check, Qt::LeftButton, {}, QPoint(5, p.check->height() / 2));
  EXPECT_FALSE(p.check->isChecked());
  EXPECT_TRUE(p.slider->isEnabled());
  EXPECT_TRUE(p.list->isEnabled());
  EXPECT_FALSE(p.button->isEnabled());
  EXPECT_EQ(w.GetSchmittText(), "...");

  QTest::mouseClick(p.check, Qt::LeftButton, {}, QPoint(5, p.check->height() / 2));
  EXPECT_TRUE(p.check->isChecked());
  EXPECT_TRUE(p.slider->isEnabled());  // the button no longer says "ON"
  EXPECT_TRUE(p.button->isEnabled());
}

TEST(cThresWidget, LanguageChangeResetsTheSchmittButton) {
  cThresWidget w;
  w.SetSchmitt(true);
  ASSERT_EQ(w.GetSchmittText(), "ON");
  QTranslator translator;
  QCoreApplication::installTranslator(&translator);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::removeTranslator(&translator);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(w.GetSchmittText(), "...");
  EXPECT_EQ(w.windowTitle(), "Form");
}

TEST(cThresWidget, KeepsTheOwnersSchmittBlock) {
  cThresWidget w;
  quint8 block[32];
  for (int i = 0; i < 32; ++i) block[i] = static_cast<quint8>(i * 7);
  w.StoreSchmittBlock(block);
  EXPECT_EQ(0, memcmp(w.SchmittBlock(), block, 32));
  w.SetWidgetEnabled(false);
  EXPECT_FALSE(w.isEnabled());
}

}  // namespace
