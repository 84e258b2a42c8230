#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "ModalDriver.h"
#include "la/settings/LaThresWidget.h"

namespace {

struct Dialog {
  LaThresholdTable table;
  std::unique_ptr<LaThresWidget> dlg;

  Dialog(int pods, bool byTip, bool schmitt, std::vector<int32_t> values = {},
         QList<PodThresholdRange> ranges = {}) {
    for (int i = 0; i < 16; ++i) table.mv[i] = values.empty() ? 1000 + 10 * i : values[size_t(i)];
    if (ranges.isEmpty())
      for (int p = 0; p < 4; ++p) ranges.append(PodThresholdRange::ForProbeType(0, QString()));
    const QString captions[4];
    dlg = std::make_unique<LaThresWidget>(pods, captions, byTip, schmitt, &table, ranges, nullptr);
    dlg->show();
  }
  void check(const char* name) {
    auto* box = dlg->findChild<QCheckBox*>(name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  void click(const char* name) { QTest::mouseClick(dlg->findChild<QAbstractButton*>(name), Qt::LeftButton); }
  void preset(int item) { dlg->findChild<QComboBox*>("cbQuickSetup")->setCurrentIndex(item); }
  bool tipShown(int pod, int tip) { return !dlg->slider(pod, tip)->isHidden(); }
};

}  // namespace

TEST(LaThresWidget, QuickSetupWithSchmittGivesPodAItsPair) {
  Dialog d(2, false, false);
  d.check("ckSchmitt");
  d.preset(2);  // "Vcc 3.3 V (Threshold 1.6 V)"
  EXPECT_EQ(0, d.dlg->findChild<QComboBox*>("cbQuickSetup")->currentIndex()) << "back to the heading";
  d.click("pbOK");
  ASSERT_EQ(QDialog::Accepted, d.dlg->result());
  EXPECT_TRUE(d.dlg->schmitt());
  EXPECT_FALSE(d.dlg->byTip());
  // Pods A and B per tip; pods C and D (not shown) keep their entries.
  const int32_t podA[4] = {1920, 1920, 1280, 1280};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(podA[t], d.table.mv[0 + 4 * t]) << "pod A tip " << t;
    EXPECT_EQ(1600, d.table.mv[1 + 4 * t]) << "pod B tip " << t;
    EXPECT_EQ(1000 + 10 * (2 + 4 * t), d.table.mv[2 + 4 * t]);
    EXPECT_EQ(1000 + 10 * (3 + 4 * t), d.table.mv[3 + 4 * t]);
  }
}

TEST(LaThresWidget, PresetPairsForEverySupplyWithSchmitt) {
  const int pairs[6][2] = {{3000, 2000}, {1920, 1280}, {1800, 1200}, {1080, 720}, {960, 640}, {720, 480}};
  for (int n = 0; n < 6; ++n) {
    Dialog d(1, false, true);
    d.preset(n + 1);
    d.click("pbOK");
    EXPECT_EQ(pairs[n][0], d.table.mv[0]) << n;
    EXPECT_EQ(pairs[n][0], d.table.mv[4]) << n;
    EXPECT_EQ(pairs[n][1], d.table.mv[8]) << n;
    EXPECT_EQ(pairs[n][1], d.table.mv[12]) << n;
  }
}

TEST(LaThresWidget, SingleThresholdPerPodWithoutFlags) {
  Dialog d(4, false, false);
  for (int p = 0; p < 4; ++p) {
    EXPECT_TRUE(d.tipShown(p, 0));
    EXPECT_FALSE(d.tipShown(p, 1));
    EXPECT_EQ(1000 + 10 * p, d.dlg->slider(p, 3)->value() * 10) << "every tip opens at the pod's tip-0 value";
  }
  d.dlg->slider(1, 0)->setValue(165);
  EXPECT_EQ("1.65 V", d.dlg->valueBar(1, 0)->format().toStdString());
  d.click("pbOK");
  for (int t = 0; t < 4; ++t) EXPECT_EQ(1650, d.table.mv[1 + 4 * t]) << t;
}

TEST(LaThresWidget, TipsAndTextsFollowTheTwoOptions) {
  Dialog d(2, false, true);
  EXPECT_TRUE(d.tipShown(0, 3)) << "Schmitt shows pod A's tips";
  EXPECT_FALSE(d.tipShown(1, 3));
  EXPECT_EQ("A0 to A7:\t\t1 V", d.dlg->valueBar(0, 0)->format().toStdString());

  d.check("ckSetThresByTip");
  EXPECT_TRUE(d.tipShown(1, 3));
  d.dlg->slider(1, 1)->setValue(165);
  EXPECT_EQ("B8 to B15:\t\t1.65 V", d.dlg->valueBar(1, 1)->format().toStdString());

  Dialog wide(1, true, false, {}, {PodThresholdRange::ForProbeType(18, "Diff"), {}, {}, {}});
  EXPECT_EQ(-1500, wide.dlg->slider(0, 0)->minimum());
  EXPECT_EQ(1500, wide.dlg->slider(0, 0)->maximum());
  wide.dlg->slider(0, 2)->setValue(1234);
  EXPECT_EQ("A16 to A23:\t\t12.3 V", wide.dlg->valueBar(0, 2)->format().toStdString());
  EXPECT_EQ("Pod A\r\n (Diff)", wide.dlg->findChild<QLabel*>("lbName1")->text().toStdString());
  Dialog normal(1, false, false);
  EXPECT_EQ(-50, normal.dlg->slider(0, 0)->minimum());
  EXPECT_EQ(450, normal.dlg->slider(0, 0)->maximum());
  EXPECT_EQ("Pod A\r\n (No Probe)", normal.dlg->findChild<QLabel*>("lbName1")->text().toStdString());
}

TEST(LaThresWidget, HiddenPodsAndCancelLeaveTheTableAlone) {
  Dialog d(2, false, false);
  EXPECT_TRUE(d.dlg->findChild<QLabel*>("lbName3")->isHidden());
  EXPECT_TRUE(d.dlg->findChild<QToolButton*>("tbThresBtnD")->isHidden());
  d.dlg->slider(0, 0)->setValue(300);
  d.click("pbCancel");
  EXPECT_EQ(QDialog::Rejected, d.dlg->result());
  EXPECT_EQ(1000, d.table.mv[0]);
}

TEST(LaThresWidget, ManualEntryInVolts) {
  Dialog d(2, false, false, std::vector<int32_t>(16, -500));
  WhenModalShown([](QWidget* modal) {
    auto* spin = modal->findChild<QDoubleSpinBox*>("spThresA");
    EXPECT_EQ("Pod A\r\n (No Probe)", modal->findChild<QLabel*>("lbThresA")->text().toStdString());
    EXPECT_DOUBLE_EQ(-0.5, spin->value()) << "a negative value is shown as it is";
    EXPECT_TRUE(modal->findChild<QDoubleSpinBox*>("spThresB")->isHidden());
    spin->setValue(1.65);
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  d.click("tbThresBtnA");
  EXPECT_EQ(165, d.dlg->slider(0, 0)->value());

  d.check("ckSetThresByTip");
  WhenModalShown([](QWidget* modal) {
    EXPECT_EQ("B24 to B31", modal->findChild<QLabel*>("lbThresD")->text().toStdString());
    modal->findChild<QDoubleSpinBox*>("spThresD")->setValue(0.33);
    modal->findChild<QDoubleSpinBox*>("spThresA")->setValue(3.0);
    QTest::mouseClick(FindButton(modal, "bnCancel"), Qt::LeftButton);
  });
  d.click("tbThresBtnB");
  EXPECT_EQ(-50, d.dlg->slider(1, 3)->value()) << "cancel changes nothing";
  WhenModalShown([](QWidget* modal) {
    modal->findChild<QDoubleSpinBox*>("spThresD")->setValue(0.33);
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  d.click("tbThresBtnB");
  EXPECT_EQ(33, d.dlg->slider(1, 3)->value());
  EXPECT_EQ(-50, d.dlg->slider(0, 3)->value()) << "other pods untouched";
}
