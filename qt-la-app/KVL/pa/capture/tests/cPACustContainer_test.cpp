#include "pa/capture/cPACustContainer.h"

#include "pa/capture/PASignalDefaultTables.h"
#include "pa/capture/cPACustLA.h"
#include "pa/capture/cPACustMMC.h"
#include "pa/capture/cPACustSD.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>

namespace {

PAChannelSet FreshSet(int source) {
  PAChannelSet set;
  std::memset(static_cast<void*>(&set), 0, sizeof set);
  set.Init();
  set.probe.SetEmmcDefault();
  set.source = source;
  return set;
}

template <typename T>
T* Child(QWidget& parent, const QString& name) {
  T* w = parent.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

void Click(QWidget& d, const char* name) {
  QTest::mouseClick(Child<QAbstractButton>(d, QString::fromLatin1(name)), Qt::LeftButton);
}

QComboBox* Combo(QWidget& page, int position) {
  return Child<QComboBox>(page, QStringLiteral("m_CB_Ch%1").arg(position, 2, 10, QLatin1Char('0')));
}

QPushButton* ButtonWithText(QWidget& page, const char* text) {
  for (QPushButton* b : page.findChildren<QPushButton*>())
    if (b->text() == QLatin1String(text)) return b;
  ADD_FAILURE() << text;
  return nullptr;
}

void ExpectEmmcSignalsUnused(const PASignalMap& map) {
  for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}) EXPECT_EQ(map.map[index], 255) << index;
}

}  // namespace

TEST(cPACustContainer, EditsOnEveryPageSurviveSwitchesAndOkNamesTheLastPage) {
  cPACustContainer d(FreshSet(PAChannelSet::kSlotA), false, 1);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Custom Channel Settings"));
  EXPECT_TRUE(Child<QRadioButton>(d, "m_Sel_LA_A")->isChecked());
  auto* pageA = qobject_cast<cPACustLA*>(d.CurrentPage());
  ASSERT_NE(pageA, nullptr);
  EXPECT_TRUE(pageA->IsSlotA());
  QTest::mousePress(ButtonWithText(*pageA, "Set CLK/CMD"), Qt::LeftButton);
  pageA->RowSpinBox(1)->setValue(17);

  Click(d, "m_Sel_LA_B");
  auto* pageB = qobject_cast<cPACustLA*>(d.CurrentPage());
  ASSERT_NE(pageB, nullptr);
  EXPECT_FALSE(pageB->IsSlotA());
  EXPECT_EQ(pageB->RowSpinBox(0)->minimum(), 32);
  EXPECT_EQ(pageB->RowSpinBox(0)->value(), 32);  // channel 0 of slot A shows as B0

  Click(d, "m_Sel_LA_A");
  pageA = qobject_cast<cPACustLA*>(d.CurrentPage());
  ASSERT_NE(pageA, nullptr);
  for (int row = 0; row < pageA->RowCount(); ++row)
    EXPECT_EQ(pageA->RowCheckBox(row)->isChecked(), row < 2) << row;
  EXPECT_EQ(pageA->RowSpinBox(1)->value(), 17);

  Click(d, "m_Sel_LA_B");
  Click(d, "okButton");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const PAChannelSet& out = d.GetChannelSet();
  EXPECT_EQ(out.source, PAChannelSet::kSlotB);
  EXPECT_EQ(out.slotA.map[0], 0);
  EXPECT_EQ(out.slotA.map[1], 17);
  for (int i = 2; i < PAChannelMap::kLines; ++i) EXPECT_EQ(out.slotA.map[i], 255) << i;
  EXPECT_EQ(out.slotB.map[2], 34);  // DAT0 moved into slot B
}

TEST(cPACustContainer, SdProbePageReturnsTheFixedWiringAndTheThreshold) {
  PAChannelSet set = FreshSet(PAChannelSet::kProbe);
  set.slotA.map[5] = 9;
  cPACustContainer d(set, false, 4);
  EXPECT_EQ(Child<QRadioButton>(d, "m_Sel_eMMC")->text(), QStringLiteral("SD3 Probe - Slot B"));
  auto* page = qobject_cast<cPACustSD*>(d.CurrentPage());
  ASSERT_NE(page, nullptr);
  page->ThresholdWidget()->SetThreshold(1800);
  const int chosen = page->ThresholdWidget()->GetThreshold();
  Click(d, "okButton");
  const PAChannelSet& out = d.GetChannelSet();
  EXPECT_EQ(out.source, PAChannelSet::kProbe);
  EXPECT_EQ(out.probe.header.threshold, chosen);
  for (int i = 0; i < PASignalMap::kSignals; ++i) {
    int expected = 255;
    for (const PASignalDefaultRow* row = SdDefaultTable; row->name[0] != 0; ++row)
      if (row->channel != 255 && row->index == i) expected = row->channel;
    EXPECT_EQ(out.probe.map[i], expected) << i;
  }
  EXPECT_EQ(std::memcmp(&out.slotA, &set.slotA, sizeof set.slotA), 0);
}

TEST(cPACustContainer, InformationModeShowsTheWiringReadOnlyAndTakesOnlyTheThreshold) {
  PAChannelSet set = FreshSet(PAChannelSet::kSlotA);
  cPACustContainer d(set, true, 1);
  EXPECT_TRUE(Child<QPushButton>(d, "cancelButton")->isHidden());
  EXPECT_TRUE(Child<QPushButton>(d, "defaultButton")->isHidden());
  EXPECT_TRUE(Child<QRadioButton>(d, "m_Sel_LA_A")->isHidden());
  auto* page = qobject_cast<cPACustMMC*>(d.CurrentPage());
  ASSERT_NE(page, nullptr);
  // The eMMC probe wiring, position by position.
  const char* expected[12] = {"CLK",  "DAT3", "---",  "DS",   "CMD",  "DAT2",
                              "DAT1", "DAT7", "DAT6", "DAT5", "DAT4", "DAT0"};
  for (int p = 0; p < 12; ++p) {
    EXPECT_TRUE(page->PositionCombo(p)->isHidden());
    ASSERT_NE(page->PositionField(p), nullptr);
    EXPECT_TRUE(page->PositionField(p)->isReadOnly());
    EXPECT_EQ(page->PositionField(p)->text(), QLatin1String(expected[p])) << p;
  }
  EXPECT_FALSE(Child<QPushButton>(*page, "pushButton")->isEnabled());
  page->PositionField(0)->setText(QStringLiteral("---"));  // ignored: nothing is read back
  page->ThresholdWidget()->SetThreshold(1200);
  const int chosen = page->ThresholdWidget()->GetThreshold();
  Click(d, "okButton");
  const PAChannelSet& out = d.GetChannelSet();
  EXPECT_EQ(std::memcmp(out.probe.map, set.probe.map, sizeof set.probe.map), 0);
  EXPECT_EQ(out.probe.header.threshold, chosen);
  EXPECT_EQ(out.source, PAChannelSet::kSlotA);
}

TEST(cPACustContainer, EmmcPageWritesTheChosenPositions) {
  cPACustContainer d(FreshSet(PAChannelSet::kProbe), false, 1);
  auto* page = qobject_cast<cPACustMMC*>(d.CurrentPage());
  ASSERT_NE(page, nullptr);
  Click(*page, "pushButton");  // "Clear All"
  Combo(*page, 0)->setCurrentText(QStringLiteral("CLK"));
  Combo(*page, 5)->setCurrentText(QStringLiteral("CLK"));  // the later position wins
  Combo(*page, 11)->setCurrentText(QStringLiteral("RST_n"));
  Combo(*page, 3)->setCurrentText(QStringLiteral("CMD"));
  Click(d, "okButton");
  const PASignalMap& out = d.GetChannelSet().probe;
  EXPECT_EQ(out.map[0], 54);
  EXPECT_EQ(out.map[1], 36);
  EXPECT_EQ(out.map[20], 48);
  for (int index : {2, 3, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(out.map[index], 255) << index;

  PAChannelSet set = FreshSet(PAChannelSet::kProbe);
  set.probe.header.threshold = 1500;
  cPACustContainer cleared(set, false, 1);
  Click(*cleared.CurrentPage(), "pushButton");
  Click(cleared, "okButton");
  ExpectEmmcSignalsUnused(cleared.GetChannelSet().probe);
  EXPECT_EQ(cleared.GetChannelSet().probe.header.threshold,
            qobject_cast<cPACustMMC*>(cleared.CurrentPage())->ThresholdWidget()->GetThreshold());
}

TEST(cPACustContainer, DefaultWiresTheEmmcProbeOrTheSd3Probe) {
  struct Case {
    quint8 sdFlag;
    std::vector<const char*> texts;
  } cases[] = {
      {0, {"CLK", "DAT3", "---", "DS", "CMD", "DAT2", "DAT1", "DAT7", "DAT6", "DAT5", "DAT4", "DAT0"}},
      {1, {"---", "DAT1", "DAT0", "CLK", "---", "---", "CMD", "DAT3", "DAT2", "---", "---", "---"}},
  };
  for (const Case& c : cases) {
    PAChannelSet set = FreshSet(PAChannelSet::kProbe);
    set.probe.sdFlag = c.sdFlag;
    cPACustContainer d(set, false, 1);
    Click(*d.CurrentPage(), "pushButton");
    Click(d, "defaultButton");
    for (int p = 0; p < 12; ++p)
      EXPECT_EQ(Combo(*d.CurrentPage(), p)->currentText(), QLatin1String(c.texts[p]))
          << int(c.sdFlag) << " " << p;
    Click(d, "okButton");
    if (c.sdFlag) {
      // The SD 3 probe wiring of the signal map records.
      for (int i = 0; SdSecondaryDefaultTable[i].channel != 255; ++i)
        EXPECT_EQ(d.GetChannelSet().probe.map[SdSecondaryDefaultTable[i].index],
                  SdSecondaryDefaultTable[i].channel);
    } else {
      for (int i = 0; EmmcDefaultTable[i].channel != 255; ++i)
        EXPECT_EQ(d.GetChannelSet().probe.map[EmmcDefaultTable[i].index], EmmcDefaultTable[i].channel);
    }
  }
}

TEST(cPACustContainer, LaPagesListTheSignalsOfTheirKind) {
  struct Case {
    int kind;
    int rows;
    const char* last;
  } cases[] = {{1, 12, "RST_n"}, {4, 7, "RST_n"}};
  for (const Case& c : cases) {
    cPACustContainer d(FreshSet(PAChannelSet::kSlotA), false, c.kind);
    auto* page = qobject_cast<cPACustLA*>(d.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RowCount(), c.rows);
    EXPECT_EQ(page->RowCheckBox(c.rows - 1)->text(), QLatin1String(c.last));
    EXPECT_EQ(page->RowCheckBox(0)->text(), QStringLiteral("CLK"));
    QTest::mousePress(ButtonWithText(*page, "Set All"), Qt::LeftButton);
    for (int row = 0; row < c.rows; ++row) EXPECT_TRUE(page->RowSpinBox(row)->isEnabled());
    QTest::mousePress(ButtonWithText(*page, "Set CLK/CMD"), Qt::LeftButton);
    for (int row = 0; row < c.rows; ++row) {
      EXPECT_EQ(page->RowCheckBox(row)->isChecked(), row < 2) << row;
      EXPECT_EQ(page->RowSpinBox(row)->isEnabled(), row < 2) << row;
    }
    QTest::mousePress(ButtonWithText(*page, "Set CLK/CMD/DAT0"), Qt::LeftButton);
    EXPECT_TRUE(page->RowCheckBox(2)->isChecked());
    EXPECT_FALSE(page->RowCheckBox(3)->isChecked());
    // A row's check box switches its channel box.
    QTest::mouseClick(page->RowCheckBox(3), Qt::LeftButton);
    EXPECT_TRUE(page->RowSpinBox(3)->isEnabled());
  }
}

TEST(cPACustContainer, LinkLinesJoinTheWiredPositionsToThePicture) {
  cPACustContainer d(FreshSet(PAChannelSet::kProbe), false, 1);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QWidget* page = d.CurrentPage();
  const QImage image = page->grab().toImage();
  const QColor link(0, 133, 37);
  for (int p = 0; p < 12; ++p) {
    const QRect combo = Combo(*page, p)->geometry();
    const QColor at = image.pixelColor(combo.left() - 10, combo.top() + combo.height() / 2);
    if (p == 2) {
      EXPECT_NE(at, link) << p;  // position 2 carries nothing in the eMMC wiring
    } else {
      EXPECT_EQ(at, link) << p;
    }
  }
}
