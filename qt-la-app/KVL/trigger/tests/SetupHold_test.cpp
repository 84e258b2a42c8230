// The setup/hold violation trigger and its manual channel setup, driven
// through their widgets: the stored windows, the 116-byte command, the
// channel choice and records from elsewhere.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <cstring>

#include "ModalDriver.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/SetupHoldCmd.h"
#include "trigger/simple/SetupHoldChManualSetup.h"
#include "trigger/simple/SetupHold_Trigger.h"
#include "trigger/simple/SimpleTriggerDialog.h"
#include "widgets/ZqSpinBox.h"

namespace {

LaTrigRecord Record(uint64_t rate) {
  LaTrigRecord r;
  r.ResetDefault();
  r.setSampleRate(rate);
  return r;
}

template <class W>
W* Find(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

const uint8_t* Area(const LaTrigRecord& r) { return r.bytes + LaTrigRecord::kPageSettingsOffset; }

}  // namespace

TEST(SetupHold_Trigger, DefaultsAndWindowsAt1GHz) {
  const LaTrigRecord record = Record(1000000000);
  SetupHold_Trigger dlg(record, 64, false, nullptr);
  EXPECT_EQ(Find<QSpinBox>(&dlg, "spSetupTime")->value(), 5);
  EXPECT_EQ(Find<QComboBox>(&dlg, "cbClkEdge")->currentText(), "Rising");
  EXPECT_TRUE(Find<QRadioButton>(&dlg, "raQuickSetup")->isChecked());
  EXPECT_EQ(Find<QLabel>(&dlg, "lbSignal")->text(), "[A8 : A1]");
  EXPECT_TRUE(Find<QLabel>(&dlg, "lbSetupTime")->text().contains(QRegularExpression("^5(\\.0)? ?ns$")))
      << Find<QLabel>(&dlg, "lbSetupTime")->text().toStdString();
  Find<QSpinBox>(&dlg, "spHoldTime")->setValue(0);
  EXPECT_EQ(Find<QLabel>(&dlg, "lbHoldTime")->text(), "Disabled");
  EXPECT_EQ(Find<QSpinBox>(&dlg, "spHoldTime")->text(), "Disabled");
  QTest::mouseClick(Find<QWidget>(&dlg, "bnOK"), Qt::LeftButton);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  LaTrigRecord saved = Record(1000000000);
  ASSERT_TRUE(dlg.SaveRecord(&saved));
  EXPECT_EQ(Area(saved)[0], SetupHoldCmd::kFlagStored | (SetupHoldCmd::kEdgeRising << 2));
  EXPECT_EQ(LeBytes::Get64(Area(saved) + 18), 5000u);
  EXPECT_EQ(LeBytes::Get64(Area(saved) + 26), 0u);
  const QByteArray command = dlg.BuildCmd();
  ASSERT_EQ(command.size(), dlg.GetCmdLength());
  ASSERT_EQ(command.size(), 116);
  EXPECT_EQ(uchar(command[0]), 1);
  EXPECT_EQ(uchar(command[48]), 2);
  for (int i = 0; i < 32; ++i) {
    const bool on = i >= 1 && i <= 8;
    EXPECT_EQ(uchar(command[52 + 2 * i]), on ? 0x85 : 0) << i;
    EXPECT_EQ(uchar(command[53 + 2 * i]), 0) << i;
  }
  EXPECT_TRUE(dlg.UsedChannels().isEmpty());

  // Opened again on the saved record (as the controller does without the
  // dialog): the same command.
  SetupHold_Trigger again(saved, 64, false, nullptr);
  EXPECT_EQ(again.BuildCmd(), command);
  EXPECT_EQ(Find<QSpinBox>(&again, "spSetupTime")->value(), 5);
}

TEST(SetupHold_Trigger, StoredWindowsAndRates) {
  LaTrigRecord record = Record(1000000000);
  uint8_t* a = record.pageSettings();
  a[0] = SetupHoldCmd::kFlagStored | (SetupHoldCmd::kEdgeEither << 2);
  a[1] = 3;
  a[2] = 0x10;                     // channel 4
  LeBytes::Put64(a + 18, 200000);  // 200 samples
  LeBytes::Put64(a + 26, 2000);
  SetupHold_Trigger dlg(record, 64, false, nullptr);
  EXPECT_EQ(Find<QSpinBox>(&dlg, "spSetupTime")->value(), 127);
  EXPECT_EQ(Find<QComboBox>(&dlg, "cbClkEdge")->currentText(), "Either");
  EXPECT_EQ(dlg.clockSpin()->value(), 3);
  const QByteArray stored = dlg.BuildCmd();
  EXPECT_EQ(uchar(stored[52 + 8]), 0xFF);  // the stored 200 samples
  EXPECT_EQ(uchar(stored[53 + 8]), 0x82);
  EXPECT_EQ(uchar(stored[48]), 3);
  EXPECT_EQ(LeBytes::Get32(reinterpret_cast<const uint8_t*>(stored.constData())), 1u << 3);

  LaTrigRecord zero = Record(0);
  SetupHold_Trigger slow(zero, 64, false, nullptr);
  EXPECT_EQ(slow.PsPerSample(), 1u);
  EXPECT_TRUE(Find<QLabel>(&slow, "lbSetupTime")->text().contains(QRegularExpression("^5(\\.0)? ?ps$")));
}

TEST(SetupHold_Trigger, QuickRangeInEitherOrder) {
  const LaTrigRecord record = Record(100000000);
  SetupHold_Trigger dlg(record, 64, false, nullptr);
  dlg.fromSpin()->setValue(8);
  dlg.toSpin()->setValue(1);
  EXPECT_EQ(Find<QLabel>(&dlg, "lbSignal")->text(), "[A8 : A1]");
  dlg.fromSpin()->setValue(5);
  dlg.toSpin()->setValue(5);
  EXPECT_EQ(Find<QLabel>(&dlg, "lbSignal")->text(), "A5");
  dlg.fromSpin()->setValue(30);
  dlg.toSpin()->setValue(40);  // channels from 32 on have no place in the command
  QTest::mouseClick(Find<QWidget>(&dlg, "bnOK"), Qt::LeftButton);
  const QByteArray command = dlg.BuildCmd();
  EXPECT_EQ(command.size(), 116);
  EXPECT_NE(uchar(command[52 + 60]), 0);
  EXPECT_NE(uchar(command[52 + 62]), 0);
  EXPECT_EQ(uchar(command[52 + 58]), 0);
}

TEST(SetupHold_Trigger, ManualSetupThroughItsDialog) {
  const LaTrigRecord record = Record(100000000);
  SetupHold_Trigger dlg(record, 34, false, nullptr);
  dlg.show();
  WhenModalShown([](QWidget* modal) {
    auto* manual = qobject_cast<SetupHoldChManualSetup*>(modal);
    ASSERT_NE(manual, nullptr);
    QTest::mouseClick(FindButton(modal, "bnClear"), Qt::LeftButton);
    manual->boxes().at(2)->setChecked(true);
    manual->boxes().at(33)->setChecked(true);
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QRadioButton>(&dlg, "raManualSetup"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(&dlg, "lbSignal")->text(), "A2, B1");
  EXPECT_FALSE(dlg.fromSpin()->isEnabled());
  QTest::mouseClick(Find<QWidget>(&dlg, "bnOK"), Qt::LeftButton);
  LaTrigRecord saved = Record(100000000);
  dlg.SaveRecord(&saved);
  EXPECT_EQ(Area(saved)[0] & SetupHoldCmd::kFlagManual, SetupHoldCmd::kFlagManual);
  EXPECT_EQ(Area(saved)[2], 0x04);
  EXPECT_EQ(Area(saved)[6], 0x02);
  SetupHold_Trigger again(saved, 34, false, nullptr);
  EXPECT_TRUE(Find<QRadioButton>(&again, "raManualSetup")->isChecked());
  EXPECT_EQ(Find<QLabel>(&again, "lbSignal")->text(), "A2, B1");

  // Clear All leaves an empty mask and an empty channel list.
  WhenModalShown([](QWidget* modal) {
    QTest::mouseClick(FindButton(modal, "bnClear"), Qt::LeftButton);
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  again.show();
  QTest::mouseClick(Find<QWidget>(&again, "bnManualSetup"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(&again, "lbSignal")->text(), "");
}

TEST(SetupHoldChManualSetup, EightBoxesARow) {
  uint8_t mask[16] = {};
  mask[4] = 0x01;  // channel 32
  SetupHoldChManualSetup dlg(34, mask, 16, false, nullptr);
  auto* grid = dlg.findChild<QGridLayout*>("glChannel");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 5);
  ASSERT_EQ(dlg.boxes().size(), 34);
  EXPECT_TRUE(dlg.boxes().at(32)->isChecked());
  EXPECT_EQ(dlg.boxes().at(33)->text(), "B1");
  QTest::mouseClick(FindButton(&dlg, "bnSetAll"), Qt::LeftButton);
  uint8_t out[16];
  std::memset(out, 0xEE, sizeof out);
  EXPECT_TRUE(dlg.GetMask(out, 4));  // room for channels 0..31 only
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[3], 0xFF);
  EXPECT_EQ(out[4], 0xEE);
}

TEST(SetupHold_Trigger, RecordsFromElsewhereOpenSafely) {
  for (int seed = 0; seed < 4; ++seed) {
    LaTrigRecord record = Record(seed == 0 ? 0 : 2000000000000ull);
    uint8_t* a = record.pageSettings();
    for (int i = 0; i < 128; ++i) a[i] = uint8_t(0x5A * (i + seed) + seed);
    a[0] |= SetupHoldCmd::kFlagStored;
    if (seed == 1) LeBytes::Put64(a + 18, uint64_t(-5));
    SetupHold_Trigger dlg(record, 200, false, nullptr);
    const QByteArray command = dlg.BuildCmd();
    EXPECT_EQ(command.size(), 116);
    EXPECT_LE(Find<QSpinBox>(&dlg, "spSetupTime")->value(), 127);
    EXPECT_LT(dlg.clockSpin()->value(), 200);
  }
}

TEST(SetupHold_Trigger, RunThroughTheDispatchEdit) {
  LaTrigRecord record = Record(1000000000);
  SimpleTriggerEdit edit;
  edit.kind = 42;
  edit.record = &record;
  edit.channelCount = 64;
  ClickWhenModalShown("bnOK");
  ASSERT_EQ(RunSimpleTriggerDialog(edit, nullptr), LevelTriggerEdit::Result::Accepted);
  EXPECT_EQ(edit.command.size(), 116);
  EXPECT_EQ(Area(record)[0] & 1, 1);
  ClickWhenModalShown("bnCancel");
  EXPECT_EQ(RunSimpleTriggerDialog(edit, nullptr), LevelTriggerEdit::Result::Cancelled);
  edit.kind = 10;
  EXPECT_EQ(RunSimpleTriggerDialog(edit, nullptr), LevelTriggerEdit::Result::NoEditor);
}

namespace {

// Rows of yellow (clock) pixels in one column of the preview.
QList<int> YellowRows(const QImage& image, int x) {
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(x, y);
    if (c.red() > 200 && c.green() > 200 && c.blue() < 80) rows << y;
  }
  return rows;
}

}  // namespace

// Before the edge the clock rests low for a rising edge and high for a
// falling one; at the far right it rests where its last edge left it.
// "Either" draws a rising edge and then a falling one.
TEST(SetupHold_Trigger, PreviewDrawsTheChosenEdges) {
  const LaTrigRecord record = Record(100000000);
  SetupHold_Trigger dlg(record, 64, false, nullptr);
  auto* edge = Find<QComboBox>(&dlg, "cbClkEdge");
  struct Rest {
    int left;
    int right;
  };
  QMap<QString, Rest> rests;
  for (int i = 0; i < edge->count(); ++i) {
    edge->setCurrentIndex(i);
    const QImage image = dlg.preview().toImage();
    const QList<int> left = YellowRows(image, image.width() / 4);
    const QList<int> right = YellowRows(image, image.width() - 14);
    ASSERT_FALSE(left.isEmpty()) << i;
    ASSERT_FALSE(right.isEmpty()) << i;
    rests[edge->currentText()] = {left.last(), right.last()};
  }
  EXPECT_GT(rests["Rising"].left, rests["Rising"].right);    // low, then high
  EXPECT_LT(rests["Falling"].left, rests["Falling"].right);  // high, then low
  EXPECT_EQ(rests["Either"].left, rests["Rising"].left);     // starts low, rises
  EXPECT_EQ(rests["Either"].right, rests["Falling"].right);  // and falls again
}
