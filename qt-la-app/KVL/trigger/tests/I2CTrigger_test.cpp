// The I2C trigger: model and image (counts at every rate, condition
// blocks), the page driven as a person drives it, its two dialogs, and the
// page kit's invariants.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <memory>

#include "ProtocolPageKit.h"
#include "core/TriggerClockRate.h"
#include "trigger/i2c/I2CCommandImage.h"
#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i2c/I2C_ClauseStruct.h"
#include "trigger/i2c/I2C_TrigObj.h"
#include "trigger/i2c/I2C_TrigObjWidget.h"
#include "trigger/i2c/I2C_Trigger.h"
#include "trigger/i2c/SetI2CTimingViolationDlg.h"
#include "trigger/i2c/cSetClkStretchingDlg.h"
#include "trigger/pmbus/PMBus_ClauseStruct.h"
#include "trigger/record/TimingLimitCounts.h"
#include "trigger/smbus/SMBus_ClauseStruct.h"

namespace L = I2CTriggerLayout;

namespace {

LaTrigRecord ResetI2C(int64_t rate = 200000000) {
  LaTrigRecord r;
  r.Clear();
  I2C_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, 0);
  r.setSampleRate(uint64_t(rate));
  return r;
}

const uint8_t* Block(const LaTrigRecord& r, int i) {
  return r.bytes + L::kConditions + L::kConditionSize * i;
}

struct Condition {
  int mode;
  const char* address;
  int rw;
  int ack;
  const char* data[4];
  int dataAck[4];
  bool fixed;
  int offset;
};

// Condition 0 of the default trigger, edited through its editor; then OK.
void EditCondition0(I2C_Trigger* page, const Condition& c) {
  I2C_TrigObjWidget* w = page->Model()->Condition(0)->Editor();
  w->cbAddressMode->setCurrentIndex(c.mode);
  w->edAddr_Value->setText(c.address);
  w->cbAddr_RW->setCurrentIndex(c.rw);
  w->cbAddr_ACK->setCurrentIndex(c.ack);
  for (int k = 0; k < 4; ++k) {
    w->edData_Value[k]->setText(c.data[k]);
    w->cbData_ACK[k]->setCurrentIndex(c.dataAck[k]);
  }
  (c.fixed ? w->raFixOfs : w->raAnyPos)->click();
  w->spOffset->setValue(c.offset);
}

LaTrigRecord StoreCondition(const Condition& c, int64_t rate = 200000000) {
  LaTrigRecord r = ResetI2C(rate);
  I2C_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  EditCondition0(&page, c);
  EXPECT_TRUE(page.bnOK->isEnabled());
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
  return r;
}

std::unique_ptr<uint8_t[]> ImageOf(LaTrigRecord* r) {
  I2C_Trigger page(r, nullptr, 0, nullptr);
  return std::unique_ptr<uint8_t[]>(page.BuildCmd());
}

}  // namespace

TEST(I2CTriggerImage, ResetRecordPacksToStartOfFrameOnly) {
  LaTrigRecord r = ResetI2C(0);
  EXPECT_EQ(LeBytes::Get32(r.bytes), 0x006508F0u);
  auto image = ImageOf(&r);
  EXPECT_EQ(image[8], 0);
  EXPECT_EQ(image[9], 1);
  for (int i = 48; i < L::kImageLength; ++i) EXPECT_EQ(image[i], i == 144 ? 0x20 : 0) << "byte " << i;
  uint8_t small[100];
  EXPECT_EQ(PackI2CClause(r.clause(), small, sizeof small), 0);
}

TEST(I2CTriggerImage, TimingLimitCountsAreWholeSamplePeriodsAtEveryRate) {
  struct Case {
    int64_t rate;
    uint16_t limit;  // 5 ns units
    uint16_t count;
    uint16_t decoded;
  } cases[] = {
      {200000000, 60, 60, 60},
      {100000000, 60, 30, 60},
      {50000000, 61, 15, 60},
      {150000000, 60, 45, 60},
      {400000000, 60, 120, 60},
      {250000000, 1, 1, 1},
      {1, 60, 1, 65535},
      {0, 60, 60, 60},
      {-5, 60, 60, 60},
      {10000000, 1, 1, 20},
      {1000000000, 57340, 65535, 13107},
      {10000000000LL, 57340, 65535, 1311},
      {200000000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(TimingLimitCounts::LimitToSamples(c.limit, c.rate), c.count);
    EXPECT_EQ(TimingLimitCounts::SamplesToLimit(c.count, c.rate), c.decoded);
    // A decoded limit encodes to the same count again.
    EXPECT_EQ(TimingLimitCounts::LimitToSamples(c.decoded, c.rate), c.count);
  }
  struct Timeout {
    int64_t rate;
    uint32_t ns;
    uint32_t count;
  } timeouts[] = {
      {400000000, 67108860, 16777215},
      {200000000, 67108860, 13421772},
      {150000000, 1000, 150},
      {10000000000LL, 67108860, 0xFFFFFF},
      {0, 1000, 200},
  };
  for (const Timeout& t : timeouts)
    EXPECT_EQ(TimingLimitCounts::TimeoutToClockCount24(t.ns, t.rate), t.count) << t.rate;
}

TEST(I2CTriggerModel, LimitsAndTimeoutGoThroughTheRecordAtTheCaptureRate) {
  for (int64_t rate : {100000000LL, 150000000LL, 400000000LL}) {
    SCOPED_TRACE(rate);
    LaTrigRecord r = ResetI2C(rate);
    I2C_ClauseStruct m(&r);
    m.Convert(false);
    m.timingViolation = true;
    m.timingLimit[7] = 60;
    m.timeoutCheck = true;
    m.timeoutNs = 1000;
    m.SetTrigKind(100);
    m.Convert(true);
    const LaTrigRecord& out = m.record();
    EXPECT_EQ(out.bytes[L::kViolation] & 0x20, 0x20);
    EXPECT_EQ(LeBytes::Get16(out.bytes + L::kLimits + 14), TimingLimitCounts::LimitToSamples(60, rate));
    EXPECT_EQ(LeBytes::Get32(out.bytes + L::kStretchWord) >> 8,
              uint32_t(TriggerClockRate(uint64_t(rate)) / 1000000));
    EXPECT_EQ(out.bytes[L::kStretchWord] & 0xF8, 0x50);
    I2C_ClauseStruct back(&out);
    back.Convert(false);
    EXPECT_EQ(back.timingLimit[7], 60);
    EXPECT_TRUE(back.timingViolation);
    EXPECT_TRUE(back.timeoutCheck);
  }
  LaTrigRecord r = ResetI2C(100000000);
  I2C_ClauseStruct m(&r);
  m.timingLimit[7] = 60;
  m.Convert(true);
  EXPECT_EQ(LeBytes::Get16(m.record().bytes + L::kLimits + 14), 30);
}

TEST(I2CTriggerModel, RebuildAfterARateChangeSendsCountsOfTheNewRate) {
  LaTrigRecord r = ResetI2C(100000000);
  {
    I2C_ClauseStruct m(&r);
    m.Convert(false);
    m.timingViolation = true;
    m.timingLimit[0] = 160;  // 800 ns
    m.timeoutCheck = true;
    m.timeoutNs = 1000;
    m.Convert(true);
    m.StoreRecord(&r);
  }
  ASSERT_EQ(LeBytes::Get16(r.bytes + L::kLimits), 80);
  r.setSampleRate(400000000);
  I2C_Trigger page(&r, nullptr, 0, nullptr);
  page.UpdateBitTiming(&r);
  auto image = std::unique_ptr<uint8_t[]>(page.BuildCmd());
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kLimits), 320);
  EXPECT_EQ(r.rateStamp(), 400000000u);
  EXPECT_EQ(LeBytes::Get16(image.get() + L::kImageSent + (L::kLimits - L::kSentBegin)), 320);
  EXPECT_EQ(LeBytes::Get32(image.get() + L::kImageSent + (L::kStretchWord - L::kSentBegin)) >> 8, 333u);
  // A second rebuild at the same rate keeps the counts.
  page.UpdateBitTiming(&r);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kLimits), 320);
}

TEST(I2CTriggerModel, ConditionBlocksFromTheEditor) {
  struct Case {
    const char* what;
    Condition c;
    uint8_t header[6];  // values 1..3, masks 4..6
    int headerCount;
    int n;  // B[8] - offset
    uint8_t data[8];
    uint8_t ackByte;
  } cases[] = {
      {"50h Write",
       {0, "50h", 2, 0, {"XXh", "XXh", "XXh", "XXh"}, {0, 0, 0, 0}, false, 0},
       {0xA0, 0, 0, 0xFF, 0, 0},
       1,
       0,
       {},
       0x00},
      {"2A5h Write, 10-bit",
       {2, "2A5h", 2, 0, {"XXh", "XXh", "XXh", "XXh"}, {0, 0, 0, 0}, false, 0},
       {0xF4, 0xA5, 0, 0xFF, 0xFF, 0},
       2,
       0,
       {},
       0x00},
      {"two data bytes at offset 3, ACK on byte 1",
       {1, "A1h", 0, 1, {"12h", "34h", "XXh", "XXh"}, {1, 0, 0, 0}, true, 3},
       {0xA1, 0, 0, 0xFF, 0, 0},
       1,
       2,
       {0, 0, 0x12, 0x34, 0, 0, 0xFF, 0xFF},
       0x20},
      {"ACK care on byte 3, mask on byte 1",
       {0, "XXh", 1, 2, {"5Xh", "XXh", "XXh", "XXh"}, {0, 0, 2, 0}, false, 0},
       {0x01, 0, 0, 0x01, 0, 0},
       1,
       3,
       {0, 0x50, 0, 0, 0, 0xF0, 0, 0},
       0x11},
      {"bytes 1 and 3, byte 2 don't care",
       {0, "XXh", 0, 0, {"11h", "XXh", "33h", "XXh"}, {0, 0, 0, 0}, false, 0},
       {0, 0, 0, 0, 0, 0},
       1,
       3,
       {0, 0x11, 0, 0x33, 0, 0xFF, 0, 0xFF},
       0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaTrigRecord r = StoreCondition(c.c);
    const uint8_t* b = Block(r, 0);
    EXPECT_EQ(b[0] & 3, c.headerCount);
    EXPECT_EQ(std::memcmp(b + 1, c.header, 6), 0)
        << int(b[1]) << " " << int(b[2]) << " " << int(b[4]) << " " << int(b[5]);
    EXPECT_EQ(b[8], c.n + c.c.offset);
    EXPECT_EQ(b[0] >> 7, c.c.fixed ? 1 : 0);
    if (c.n > 0) {
      EXPECT_EQ(std::memcmp(b + 9, c.data, 8), 0);
    }
    EXPECT_EQ(b[17], c.ackByte);
    EXPECT_EQ(b[7], c.c.ack == 0 ? 0 : c.c.ack == 1 ? 0x10 : 0x11);
    // Reopened, the editor shows what was entered.
    I2C_Trigger page(&r, nullptr, 16, nullptr);
    I2C_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
    EXPECT_EQ(w->cbAddressMode->currentIndex(), c.c.mode);
    EXPECT_EQ(w->edAddr_Value->text().toUpper(), QString(c.c.address).toUpper());
    EXPECT_EQ(w->cbAddr_RW->currentIndex(), c.c.mode == 1 ? 0 : c.c.rw);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(w->edData_Value[k]->text().toUpper(), QString(c.c.data[k]).toUpper()) << k;
      EXPECT_EQ(w->cbData_ACK[k]->currentIndex(), c.c.dataAck[k]) << k;
    }
    EXPECT_EQ(w->raFixOfs->isChecked(), c.c.fixed);
  }
}

TEST(I2CTriggerPage, InvalidPatternInAnyConditionOrAnOffsetPastTheEndDisablesOk) {
  LaTrigRecord r = ResetI2C();
  I2C_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  ASSERT_TRUE(page.bnOK->isEnabled());
  // The last data edit of the last condition: the fortieth pattern edit.
  I2C_TrigObjWidget* last = page.Model()->Condition(7)->Editor();
  last->edData_Value[3]->setText("1FFh");
  EXPECT_FALSE(page.bnOK->isEnabled());
  last->edData_Value[3]->setText("1Fh");
  EXPECT_TRUE(page.bnOK->isEnabled());
  I2C_TrigObjWidget* w = page.Model()->Condition(2)->Editor();
  w->edData_Value[0]->setText("12h");
  w->edData_Value[1]->setText("34h");
  w->raFixOfs->click();
  w->spOffset->setValue(253);
  EXPECT_TRUE(page.bnOK->isEnabled());
  w->spOffset->setValue(254);
  EXPECT_FALSE(page.bnOK->isEnabled());
  w->raAnyPos->click();
  EXPECT_TRUE(page.bnOK->isEnabled());
}

TEST(I2CTriggerPage, ModeSwitchWidensTheUntouchedAddress) {
  LaTrigRecord r = ResetI2C();
  I2C_Trigger page(&r, nullptr, 16, nullptr);
  I2C_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  ASSERT_EQ(w->edAddr_Value->text(), "XXh");
  w->cbAddressMode->setCurrentIndex(2);
  EXPECT_EQ(w->edAddr_Value->text(), "XXXh");
  w->edAddr_Value->setText("3FFh");
  EXPECT_TRUE(page.bnOK->isEnabled());
  w->cbAddressMode->setCurrentIndex(0);
  EXPECT_FALSE(page.bnOK->isEnabled());  // 3FFh is no 7-bit address
  EXPECT_FALSE(w->cbAddr_RW->isEnabled() == false);
  w->cbAddressMode->setCurrentIndex(1);
  EXPECT_FALSE(w->cbAddr_RW->isEnabled());
}

TEST(I2CTriggerPage, DefaultKeepsTheStretchingChecksAndChannelsBounded) {
  LaTrigRecord r = ResetI2C();
  I2C_Trigger page(&r, nullptr, 4, nullptr);
  EXPECT_EQ(page.spSCK->maximum(), 3);
  EXPECT_EQ(page.spSDA->value(), 1);
  EXPECT_FALSE(page.bnClkStretching->isEnabled());
  page.ckClkStretching->click();
  EXPECT_TRUE(page.bnClkStretching->isEnabled());
  page.Model()->violationCheck = true;
  page.ckStart->setChecked(true);
  page.spSCK->setValue(3);
  QTest::mouseClick(page.bnDefault, Qt::LeftButton);
  EXPECT_FALSE(page.ckStart->isChecked());
  EXPECT_EQ(page.spSCK->value(), 0);
  EXPECT_TRUE(page.Model()->violationCheck);
  EXPECT_TRUE(page.bnClkStretching->isEnabled());
  // Off screen the stored channels are kept, whatever they are.
  LaTrigRecord stored = ResetI2C();
  stored.setFlags(stored.flags() | 1u);
  LeBytes::Put32(stored.bytes + L::kSdaChannel, 40);
  I2C_Trigger offScreen(&stored, nullptr, 0, nullptr);
  offScreen.UpdateData(true);
  EXPECT_EQ(LeBytes::Get32(stored.bytes + L::kSdaChannel), 40u);
}

TEST(I2CTriggerPage, InitRecordFromDecoderStampsTheRateAndLeavesTheClauseEmpty) {
  LaTrigRecord r = ResetI2C();
  std::memset(r.bytes, 0x77, sizeof r.bytes);
  const uint16_t channels[2] = {5, 6};
  I2C_Trigger(&r, nullptr, 16, nullptr).InitRecordFromDecoder(&r, channels, 100000, 1, nullptr, 0);
  EXPECT_EQ(r.rateStamp(), 200000000u);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSclChannel), 5u);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSdaChannel), 6u);
  EXPECT_EQ(r.bytes[L::kMappingPort], 1);
  EXPECT_EQ(r.bytes[L::kSimple], 0x20);
  for (int i = 0; i < LaTrigRecord::kClauseSize; ++i) EXPECT_EQ(r.clause()[i], 0) << i;
  EXPECT_EQ(r.flags() & 1u, 0u);
}

TEST(ClockStretchingDialog, LoadsAndStoresTheBlockOfEachKind) {
  LaTrigRecord zero;
  zero.Clear();
  I2C_ClauseStruct i2c(&zero);
  SMBus_ClauseStruct smbus(&zero);
  PMBus_ClauseStruct pmbus(&zero);
  i2c.violationCheck = true;
  i2c.timeoutNs = 1234;
  smbus.timeoutCheck = true;
  smbus.timeoutNs = 1;
  smbus.timeoutNsCopy = 4000;
  struct Case {
    cClauseTrig_Virtual* model;
    int kind;
    bool stretch, timeout, violation;
    QString text;
    bool editEnabled;
  } cases[] = {
      {&i2c, 0, false, false, true, "", true},        // only violation: empty, still enabled
      {&smbus, 1, false, true, false, "4000", true},  // read from the second copy
      {&pmbus, 2, false, false, false, "", false},    // nothing set: defaults
      {&i2c, 3, false, false, false, "", true},       // no model: the form as built
      {&smbus, 7, false, false, false, "", true},     // another kind is kind 0: not an I2C model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    cSetClkStretchingDlg dlg(c.model, c.kind, nullptr);
    EXPECT_EQ(dlg.ckTrigClkStretching->isChecked(), c.stretch);
    EXPECT_EQ(dlg.ckTrigTimeout->isChecked(), c.timeout);
    EXPECT_EQ(dlg.ckViolation->isChecked(), c.violation);
    EXPECT_EQ(dlg.leTimeout->text(), c.text);
    EXPECT_EQ(dlg.leTimeout->isEnabled(), c.editEnabled);
  }
  {
    cSetClkStretchingDlg dlg(&pmbus, 2, nullptr);
    dlg.ckTrigClkStretching->click();
    dlg.ckTrigTimeout->click();
    EXPECT_TRUE(dlg.leTimeout->isEnabled());
    QTest::keyClicks(dlg.leTimeout, "999999999");  // a ninth digit is refused
    EXPECT_EQ(dlg.leTimeout->text(), "99999999");
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.leTimeout->clear();
    QTest::keyClicks(dlg.leTimeout, "-5");
    EXPECT_EQ(dlg.leTimeout->text(), "5");
    dlg.leTimeout->setText("67108860");
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.leTimeout->setText("500");
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(pmbus.stretchCheck);
    EXPECT_TRUE(pmbus.timeoutCheck);
    EXPECT_EQ(pmbus.timeoutNs, 500);
    EXPECT_EQ(pmbus.timeoutNsCopy, 500);
  }
  {
    cSetClkStretchingDlg dlg(&i2c, 0, nullptr);
    dlg.ckTrigTimeout->click();
    dlg.leTimeout->clear();
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    EXPECT_TRUE(i2c.timeoutCheck);
    EXPECT_EQ(i2c.timeoutNs, 0u);
    EXPECT_EQ(i2c.timeoutNsCopy, 0);
  }
  {
    const bool before = smbus.timeoutCheck;
    cSetClkStretchingDlg dlg(&smbus, 1, nullptr);
    dlg.ckTrigTimeout->click();
    QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(smbus.timeoutCheck, before);
  }
}

TEST(TimingViolationDialog, FreshOkReopenAndDefaultThenCancel) {
  LaTrigRecord r = ResetI2C();
  I2C_ClauseStruct m(&r);
  const QStringList fresh{"800", "800", "50", "50", "800", "2500", "800", "300"};
  {
    SetI2CTimingViolationDlg dlg(&m, nullptr);
    for (int k = 0; k < 8; ++k) {
      EXPECT_FALSE(dlg.check[k]->isChecked());
      EXPECT_FALSE(dlg.edit[k]->isEnabled());
      EXPECT_EQ(dlg.edit[k]->text(), fresh[k]);
    }
    EXPECT_EQ(dlg.check[3]->text(), "tHD;DAT");
    dlg.check[7]->click();
    EXPECT_TRUE(dlg.edit[7]->isEnabled());
    dlg.check[0]->click();
    dlg.edit[0]->setText("286700");
    dlg.check[2]->click();
    dlg.edit[2]->setText("52");
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
  }
  EXPECT_TRUE(m.timingViolation);
  const uint16_t expected[8] = {57340, 0, 10, 0, 0, 0, 0, 60};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m.timingLimit[k], expected[k]) << k;
  {
    SetI2CTimingViolationDlg dlg(&m, nullptr);
    const QStringList shown{"286700", "800", "50", "25", "800", "2500", "800", "300"};
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(dlg.edit[k]->text(), shown[k]) << k;
      EXPECT_TRUE(dlg.edit[k]->isEnabled()) << k;
      EXPECT_EQ(dlg.check[k]->isChecked(), expected[k] != 0) << k;
    }
    dlg.edit[7]->setText("4");  // below 5 ns
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.edit[7]->setText("300");
    EXPECT_TRUE(dlg.bnOK->isEnabled());
  }
  // Default then Cancel: the model and its record copy stay as they were.
  m.Convert(true);
  const LaTrigRecord copy = m.record();
  {
    SetI2CTimingViolationDlg dlg(&m, nullptr);
    QTest::mouseClick(dlg.bnDefault, Qt::LeftButton);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(dlg.edit[k]->text(), fresh[k]);
    QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
  }
  EXPECT_EQ(std::memcmp(m.record().bytes, copy.bytes, LaTrigRecord::kSize), 0);
  EXPECT_TRUE(m.timingViolation);
  {
    SetI2CTimingViolationDlg dlg(&m, nullptr);
    for (int k = 0; k < 8; ++k)
      if (dlg.check[k]->isChecked()) dlg.check[k]->click();
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
  }
  EXPECT_FALSE(m.timingViolation);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m.timingLimit[k], 0) << k;
}

TEST(I2CTriggerPage, PageKitInvariantsHoldAtEveryRate) {
  ProtocolPageKit kit{
      "I2C",
      I2C_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new I2C_Trigger(r, nullptr, channels, parent);
      },
      2,
      {{L::kImageSent, L::kSentBegin, L::kSentLength}},
      {{0, 8}, {24, 28}, {32, 40}, {48, 112}, {113, 150}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<I2C_Trigger*>(p);
        EditCondition0(page, {0, "50h", 2, 1, {"12h", "XXh", "XXh", "XXh"}, {2, 0, 0, 0}, true, 1});
        page->ckACK->setChecked(true);
        page->ckClkStretching->click();
        page->Model()->timeoutCheck = true;
        page->Model()->timeoutNs = 5000;
        page->Model()->timingViolation = true;
        page->Model()->timingLimit[3] = 5;
        page->Model()->timingLimit[6] = 160;
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
