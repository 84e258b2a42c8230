#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "trigger/record/TriggerTypeNames.h"
#include "la/settings/QuickSetConfirmDialog.h"

namespace {

QuickSetParams Params(int64_t rate, int64_t threshold, int trigger, bool slotB) {
  QuickSetParams p;
  p.sampleRate = rate;
  for (int64_t& t : p.thresholds) t = threshold;
  p.triggerKind = trigger;
  p.slotB = slotB;
  return p;
}

}  // namespace

TEST(QuickSetConfirmDialog, DefaultsTakeEveryDifferingRecommendation) {
  const QuickSetParams rec = Params(0, 1600, 9, true);
  QuickSetParams cur = Params(100000000, 3300, 2, false);
  cur.transitional = 1;
  QuickSetConfirmDialog dlg("I2C", &rec, &cur, 2, nullptr);
  dlg.show();
  EXPECT_EQ("I2C", dlg.findChild<QLabel*>("lbQuickSetType")->text().toStdString());
  EXPECT_EQ("Maximum", dlg.recommendedButton(1)->text().toStdString());
  EXPECT_EQ("100MHz", dlg.currentButton(1)->text().toStdString());
  EXPECT_EQ("1.6V", dlg.recommendedButton(2)->text().toStdString());
  EXPECT_EQ("3.3V", dlg.currentButton(2)->text().toStdString());
  EXPECT_EQ("I2C", dlg.recommendedButton(0)->text().toStdString());
  EXPECT_EQ("Single Level", dlg.currentButton(0)->text().toStdString());
  EXPECT_EQ("Slot B", dlg.recommendedButton(3)->text().toStdString());
  EXPECT_EQ("Channel", dlg.findChild<QLabel*>("lbPortSelCaption")->text().toStdString());
  EXPECT_TRUE(dlg.findChild<QCheckBox*>("ckTransMode")->isChecked());
  EXPECT_TRUE(dlg.findChild<QCheckBox*>("ckAnalogCh")->isHidden());
  EXPECT_FALSE(dlg.recommendedButton(0)->icon().isNull());
  EXPECT_TRUE(dlg.currentButton(0)->icon().isNull());
  QTest::mouseClick(dlg.findChild<QPushButton*>("bnOK"), Qt::LeftButton);
  EXPECT_EQ(QDialog::Accepted, dlg.result());
  EXPECT_EQ(0x30F, dlg.GetResultFlags());
}

TEST(QuickSetConfirmDialog, EqualRowsOfferOnlyTheCurrentValue) {
  const QuickSetParams rec = Params(200000000, 1600, 9, false);
  const QuickSetParams cur = Params(200000000, 900, 9, false);
  QuickSetConfirmDialog dlg("I2C", &rec, &cur, 2, nullptr);
  for (int row : {0, 1, 3}) {
    EXPECT_FALSE(dlg.recommendedButton(row)->isEnabled()) << row;
    EXPECT_TRUE(dlg.currentButton(row)->isChecked()) << row;
  }
  EXPECT_TRUE(dlg.recommendedButton(4)->isEnabled()) << "labels always offer both";
  QTest::mouseClick(dlg.currentButton(2), Qt::LeftButton);
  EXPECT_FALSE(dlg.recommendedButton(2)->isChecked());
  QTest::mouseClick(dlg.currentButton(2), Qt::LeftButton);
  EXPECT_TRUE(dlg.currentButton(2)->isChecked()) << "clicking the chosen button keeps it";
  QTest::mouseClick(dlg.currentButton(4), Qt::LeftButton);
  QTest::mouseClick(dlg.findChild<QPushButton*>("bnOK"), Qt::LeftButton);
  EXPECT_EQ(0, dlg.GetResultFlags());
}

TEST(QuickSetConfirmDialog, ThresholdTexts) {
  const struct {
    std::vector<int64_t> t;
    int pods;
    const char* text;
  } cases[] = {
      {{1600, 1600}, 2, "1.6V"}, {{1600, 900}, 2, "1.6V/900mV"},         {{800}, 1, "800mV"},
      {{1000}, 1, "1000mV"},     {{1650, 1650, 1650, 1650}, 4, "1.65V"}, {{5, 6}, 0, "5mV"},
  };
  for (const auto& c : cases) {
    int64_t t[16] = {};
    for (size_t i = 0; i < c.t.size(); ++i) t[i] = c.t[i];
    EXPECT_EQ(c.text, QuickSetConfirmDialog::ThresholdText(t, c.pods).toStdString());
  }
  EXPECT_EQ(53, GetTriggerTypeNames().size());
  EXPECT_EQ("LTPI", GetTriggerTypeNames().at(52).toStdString());
  EXPECT_EQ("MIPI I3C", GetTriggerTypeNames().at(32).toStdString());
}
