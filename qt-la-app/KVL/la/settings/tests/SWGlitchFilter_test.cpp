#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "la/settings/SWGlitchFilter.h"

namespace {

TEST(SWGlitchFilter, UnchangedOkRejectsAndAChangeAccepts) {
  quint8 enables[256] = {};
  enables[3] = 1;
  SWGlitchFilter d;
  d.SetEnables(enables);
  d.SetUnit(3);
  d.SetWidth(5);
  d.Setup(64, 100000000);
  EXPECT_TRUE(d.ChannelBox(3)->isChecked());
  EXPECT_EQ(d.ChannelBox(63)->text(), "B31");
  EXPECT_EQ(d.findChild<QDoubleSpinBox*>("spValue")->value(), 5.0);
  EXPECT_TRUE(d.findChild<QLabel*>("lbFilterTimeLimit")->isVisibleTo(&d));
  d.findChild<QPushButton*>("pbOk")->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  d.findChild<QComboBox*>("cbType")->setCurrentIndex(0);
  EXPECT_EQ(d.findChild<QDoubleSpinBox*>("spValue")->minimum(), 2.0);
  EXPECT_FALSE(d.findChild<QLabel*>("lbFilterTimeLimit")->isVisibleTo(&d));
  d.findChild<QPushButton*>("pbClaer")->click();
  d.findChild<QPushButton*>("pbOk")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Enables()[3], 0);
  EXPECT_EQ(d.Unit(), 0);
}

TEST(SWGlitchFilter, TwoDevicesGetATabEach) {
  SWGlitchFilter d;
  d.Setup(256, 100000000);
  ASSERT_NE(d.DeviceTabs(), nullptr);
  ASSERT_EQ(d.DeviceTabs()->count(), 2);
  EXPECT_EQ(d.DeviceTabs()->tabText(0), "Device #1");
  EXPECT_EQ(d.DeviceTabs()->tabText(1), "Device #2");
  EXPECT_EQ(d.ChannelBox(128)->text(), "A0'");
  EXPECT_EQ(d.ChannelBox(255)->text(), "D31'");
  d.findChild<QPushButton*>("pbSetAll")->click();
  d.findChild<QPushButton*>("pbOk")->click();
  EXPECT_EQ(d.Enables()[255], 1);
}

}  // namespace
