// The HID over I2C trigger: conditions from the editor into the I3C-style
// blocks of the I2C family's image, the descriptor list, and the page kit's
// invariants.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <memory>

#include "ProtocolPageKit.h"
#include "trigger/hidoveri2c/HIDoverI2C_ClauseStruct.h"
#include "trigger/hidoveri2c/HIDoverI2C_TrigObj.h"
#include "trigger/hidoveri2c/HIDoverI2C_TrigObjWidget.h"
#include "trigger/hidoveri2c/HIDoverI2C_Trigger.h"
#include "trigger/hidoveri2c/HidDescriptorPatterns.h"
#include "trigger/i2c/I2CTriggerLayout.h"

namespace L = I2CTriggerLayout;

namespace {

LaTrigRecord ResetHid() {
  LaTrigRecord r;
  r.Clear();
  HIDoverI2C_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, 0);
  r.setSampleRate(200000000);
  return r;
}

void Edit(HIDoverI2C_Trigger* page, int mode, const char* address, int rw, int ack, int row) {
  HIDoverI2C_TrigObjWidget* w = page->Model()->Condition(0)->Editor();
  w->cbAddressMode->setCurrentIndex(mode);
  w->edAddr_Value->setText(address);
  w->cbDescriptor->setCurrentIndex(row);
  w->cbAddr_RW->setCurrentIndex(rw);
  w->cbAddr_ACK->setCurrentIndex(ack);
}

}  // namespace

TEST(HIDoverI2CTrigger, ConditionBlocksFromTheEditor) {
  struct Case {
    const char* what;
    int mode;
    const char* address;
    int rw, ack, row;
    uint8_t header[6];
    int headerCount;
    uint8_t data[8];  // B[9..16]
    int count;        // B[8]
    bool fixed;
  } cases[] = {
      {"HID descriptor length from 2Ah",
       0,
       "2Ah",
       1,
       0,
       1,
       {0x55, 0, 0, 0xFF, 0, 0},
       1,
       {0, 0, 0x1E, 0x00, 0, 0, 0xFF, 0xFF},
       2,
       true},
      {"COLLECTION item, any address",
       0,
       "XXh",
       1,
       1,
       26,
       {0x01, 0, 0, 0x01, 0, 0},
       1,
       {0, 0, 0, 0xA1, 0, 0, 0, 0xFF},
       1,
       false},
      {"10-bit 2A5h written", 2, "2A5h", 2, 2, 0, {0xF4, 0xA5, 0, 0xFF, 0xFF, 0}, 2, {}, 0, false},
      {"8-bit address byte",
       1,
       "A1h",
       0,
       0,
       3,
       {0xA1, 0, 0, 0xFF, 0, 0},
       1,
       {0, 0, 0, 0x05, 0, 0, 0, 0xFF},
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaTrigRecord r = ResetHid();
    {
      HIDoverI2C_Trigger page(&r, nullptr, 16, nullptr);
      page.show();
      Edit(&page, c.mode, c.address, c.rw, c.ack, c.row);
      ASSERT_TRUE(page.bnOK->isEnabled());
      QTest::mouseClick(page.bnOK, Qt::LeftButton);
    }
    const uint8_t* b = r.bytes + L::kConditions;
    EXPECT_EQ(b[0] & 3, c.headerCount);
    EXPECT_EQ(b[0] >> 7, c.fixed ? 1 : 0);
    EXPECT_EQ(std::memcmp(b + 1, c.header, 6), 0) << int(b[1]) << " " << int(b[4]);
    EXPECT_EQ(b[7], c.ack == 0 ? 0 : c.ack == 1 ? 0x10 : 0x11);
    EXPECT_EQ(b[8], c.count);
    if (c.count > 0) {
      EXPECT_EQ(std::memcmp(b + 9, c.data, 8), 0);
    }
    EXPECT_EQ(r.bytes[HIDoverI2C_TrigObj::kDescriptorOffset], c.row);
    EXPECT_EQ(r.bytes[HIDoverI2C_TrigObj::kAddressModeOffset], c.mode);
    EXPECT_EQ(r.kind(), LaTrigRecord::kKindStored);
    HIDoverI2C_Trigger page(&r, nullptr, 0, nullptr);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    EXPECT_EQ(std::memcmp(image.get() + L::kImageSent + (L::kConditions - L::kSentBegin), b, 18), 0);
    // Reopened, the editor shows the same.
    HIDoverI2C_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
    EXPECT_EQ(w->cbAddressMode->currentIndex(), c.mode);
    EXPECT_EQ(w->edAddr_Value->text().toUpper(), QString(c.address).toUpper());
    EXPECT_EQ(w->cbAddr_RW->currentIndex(), c.mode == 1 ? 0 : c.rw);
    EXPECT_EQ(w->cbAddr_ACK->currentIndex(), c.ack);
    EXPECT_EQ(w->cbDescriptor->currentIndex(), c.row);
  }
}

TEST(HIDoverI2CTrigger, DescriptorListSkipsTheSeparatorAndAsksForRead) {
  ASSERT_EQ(kHidDescriptorPatternCount, 60);
  EXPECT_STREQ(HidDescriptorPatterns[59].text, "DELIMITER (A9h)");
  EXPECT_EQ(HidDescriptorPatterns[59].value, 0xA9u);
  EXPECT_EQ(HidDescriptorPatterns[1].mask, 0xFFFFu);
  LaTrigRecord r = ResetHid();
  HIDoverI2C_Trigger page(&r, nullptr, 16, nullptr);
  HIDoverI2C_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  ASSERT_EQ(w->cbDescriptor->count(), 60);
  EXPECT_EQ(w->cbAddr_RW->currentIndex(), 0);
  w->cbDescriptor->setCurrentIndex(kHidDescriptorSeparatorRow);
  EXPECT_EQ(w->cbDescriptor->currentIndex(), 3);
  EXPECT_EQ(w->cbAddr_RW->currentIndex(), 1);
  w->edAddr_Value->setText("FFh");  // no 7-bit address
  EXPECT_FALSE(page.bnOK->isEnabled());
  w->cbAddressMode->setCurrentIndex(1);
  EXPECT_TRUE(page.bnOK->isEnabled());
  EXPECT_FALSE(w->cbAddr_RW->isEnabled());
}

TEST(HIDoverI2CTrigger, InitRecordFromDecoderStampsTheRate) {
  LaTrigRecord r;
  std::memset(r.bytes, 0x33, sizeof r.bytes);
  const uint16_t channels[2] = {7, 3};
  HIDoverI2C_Trigger(&r, nullptr, 16, nullptr).InitRecordFromDecoder(&r, channels, 0, 0, nullptr, 0);
  EXPECT_EQ(r.rateStamp(), 200000000u);
  EXPECT_EQ(r.kind(), LaTrigRecord::kKindDefault);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSclChannel), 7u);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSdaChannel), 3u);
  for (int i = 0; i < LaTrigRecord::kClauseSize; ++i) EXPECT_EQ(r.clause()[i], 0) << i;
}

TEST(HIDoverI2CTrigger, PageKitInvariantsHoldAtEveryRate) {
  ProtocolPageKit kit{
      "HID over I2C",
      HIDoverI2C_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new HIDoverI2C_Trigger(r, nullptr, channels, parent);
      },
      2,
      {{L::kImageSent, L::kSentBegin, L::kSentLength}},
      {{0, 8}, {24, 28}, {48, 112}, {113, 137}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<HIDoverI2C_Trigger*>(p);
        Edit(page, 0, "2Ah", 1, 1, 1);
        page->ckStop->setChecked(true);
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
