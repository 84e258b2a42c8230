#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "la/settings/GlitchFilterDlg.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

namespace {

TEST(GlitchFilterDlg, ChecksChannelsIntoTheMaskAndShowsTheWidthInNs) {
  GlitchFilterSetting start;
  start.mask[9] = 0xFF;  // beyond 64 channels: cleared by OK
  GlitchFilterDlg d(start, 100000000, 64, nullptr);
  ASSERT_EQ(d.ChannelBox(63)->text(), "B31");
  EXPECT_EQ(d.ChannelBox(64), nullptr);
  EXPECT_EQ(d.findChild<QSlider*>("hlFilterValue")->value(), 1) << "a stored width of 0 shows as 1";
  d.ChannelBox(0)->setChecked(true);
  d.ChannelBox(37)->setChecked(true);
  d.findChild<QSlider*>("hlFilterValue")->setValue(2);
  EXPECT_EQ(d.findChild<QLabel*>("lbFilterValue")->text(), "20 ns");
  d.findChild<QPushButton*>("bnOK")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Setting().mask[0], 0x01);
  EXPECT_EQ(d.Setting().mask[4], 0x20);
  for (int i : {1, 2, 3, 5, 6, 7, 8, 9, 15}) EXPECT_EQ(d.Setting().mask[i], 0) << i;
  EXPECT_EQ(d.Setting().width, 2);
}

TEST(GlitchFilterDlg, ResetAllOnAndTheToolBarText) {
  GlitchFilterDlg d(GlitchFilterSetting{}, 333000000, 32, nullptr);
  EXPECT_EQ(d.findChild<QLabel*>("lbFilterValue")->text(), "3.003 ns");
  d.findChild<QPushButton*>("bnSetAll")->click();
  EXPECT_TRUE(d.ChannelBox(31)->isChecked());
  d.findChild<QPushButton*>("bnClear")->click();
  EXPECT_FALSE(d.ChannelBox(0)->isChecked());
  d.findChild<QPushButton*>("bnCancel")->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);

  LaToolBar bar;
  bar.SetupForPageKind(1);
  bar.on_UpdateGlitchFilter("20 ns", false);
  EXPECT_EQ(bar.Form()->bnGlitchFilter->text(), "Glitch Filter\n< 20 ns");
  bar.on_UpdateGlitchFilter("Disabled", true);
  EXPECT_EQ(bar.Form()->bnGlitchFilter->text(), "Glitch Filter\nDisabled");
  bar.onSWFilterDisplayUpdate("5 ns");
  EXPECT_EQ(bar.Form()->bnSWGlitchFilter->text(), "SWFilter\n< 5 ns");
  bar.onSWFilterDisplayUpdate("0");
  EXPECT_EQ(bar.Form()->bnSWGlitchFilter->text(), "SWFilter\nOFF");
}

}  // namespace
