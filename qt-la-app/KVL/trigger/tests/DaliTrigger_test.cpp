// The DALI trigger: the condition editor's cascade of lists and the frame
// bytes each choice writes, the name tables, the record and its 200-byte
// image, the page's rate and options, and the page kit's invariants.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <memory>

#include "ProtocolPageKit.h"
#include "trigger/dali/DALI_ClauseStruct.h"
#include "trigger/dali/DALI_TrigObj.h"
#include "trigger/dali/DALI_TrigObjWidget.h"
#include "trigger/dali/DALI_Trigger.h"
#include "trigger/dali/DaliCommandNames.h"
#include "trigger/dali/DaliTriggerLayout.h"
#include "trigger/dali/PackDALIClause.h"

namespace L = DaliTriggerLayout;

namespace {

LaTrigRecord ResetDali(int64_t rate = 100000000) {
  LaTrigRecord r;
  r.Clear();
  DALI_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, 0);
  r.setSampleRate(uint64_t(rate));
  return r;
}

struct Fields {
  QString addr, addrMask, data, dataMask, opcode, opcodeMask;
};

Fields FieldsOf(const DALI_TrigObjWidget* w) {
  return {w->editAddr->text(),     w->editAddrMask->text(), w->editData->text(),
          w->editDataMask->text(), w->editOpcode->text(),   w->editOpcodeMask->text()};
}

std::unique_ptr<uint8_t[]> ImageOf(LaTrigRecord* r, bool highRate = false) {
  DALI_Trigger page(r, nullptr, 0, nullptr);
  page.SetHighRateMode(highRate);
  return std::unique_ptr<uint8_t[]>(page.BuildCmd());
}

}  // namespace

TEST(DaliTrigger, NameTablesReadAsTheStandardsGiveThem) {
  EXPECT_STREQ(DaliCommandNames::Command102(0), "OFF");
  EXPECT_STREQ(DaliCommandNames::Command102(201), "WRITE MEMORY LOCATION - NO REPLY");
  EXPECT_STREQ(DaliCommandNames::Command102(255), "APPLICATION EXTENDED COMMANDS");
  EXPECT_STREQ(DaliCommandNames::Command102(256), "");
  EXPECT_STREQ(DaliCommandNames::SpecialCommand103(33),
               "WRITE MEMORY LOCATION \xE2\x80\x93 NO REPLY (DTR1, DTR0, data)");
  EXPECT_STREQ(DaliCommandNames::DeviceCommand103(26), "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )");
  EXPECT_STREQ(DaliCommandNames::DeviceCommand103(72), "QUERY RESET STATE");
  EXPECT_STREQ(DaliCommandNames::DeviceCommand103(73), "");
  EXPECT_STREQ(DaliCommandNames::DeviceCommand103(-1), "");
  EXPECT_STREQ(DaliCommandNames::InstanceCommand103(146), "QUERY EVENT FILTER 16-23");
  EXPECT_STREQ(DaliCommandNames::InstanceCommand103(147), "");
  EXPECT_EQ(DaliCommandNames::DeviceCommand103Count(), 73);
  EXPECT_EQ(DaliCommandNames::InstanceCommand103Count(), 147);
  EXPECT_EQ(DaliCommandNames::Special102(0)->code, 0u);
  EXPECT_EQ(DaliCommandNames::Special102(16)->code, 256u);
  EXPECT_STREQ(DaliCommandNames::Special102(16)->name, "TERMINATE");
  EXPECT_STREQ(DaliCommandNames::Special102(32)->name, "ENABLE DEVICE TYPE");
  EXPECT_EQ(DaliCommandNames::Special102(47)->code, 287u);
  EXPECT_EQ(DaliCommandNames::Special102(48), nullptr);
}

TEST(DaliTrigger, FreshEditorShowsShortAddressZeroAndOff) {
  LaTrigRecord r = ResetDali();
  DALI_Trigger page(&r, nullptr, 16, nullptr);
  DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  EXPECT_EQ(w->cbDALIType->currentText(), "102");
  EXPECT_EQ(w->cbDALICMDType->currentText(), "Short Address");
  EXPECT_EQ(w->cbAddr->currentText(), "Short Address = 0");
  EXPECT_EQ(w->cbData->currentText(), "0_OFF");
  EXPECT_EQ(w->cbAddr->count(), 65);
  EXPECT_EQ(w->cbData->count(), 257);
  const Fields f = FieldsOf(w);
  EXPECT_EQ(f.addr, "01");
  EXPECT_EQ(f.addrMask, "FF");
  EXPECT_EQ(f.data, "00");
  EXPECT_EQ(f.dataMask, "FF");
  EXPECT_TRUE(w->cbOpcode->isHidden());
  EXPECT_EQ(w->cbOpcode->count(), 0);
  EXPECT_FALSE(w->cbArc->isChecked());
  EXPECT_FALSE(w->cbCustome->isChecked());
}

TEST(DaliTrigger, AddressChoicesWriteTheAddressByte) {
  struct Case {
    const char* what;
    int frame, type, address;
    bool arc;
    const char* addr;
    const char* mask;
  } cases[] = {
      {"short address 5", 0, 0, 5, false, "0B", "FF"},
      {"short address 5, arc power", 0, 0, 5, true, "0A", "FF"},
      {"any short address", 0, 0, 64, false, "01", "81"},
      {"group address 3", 0, 1, 3, false, "87", "FF"},
      {"any group address", 0, 1, 16, false, "81", "E1"},
      {"broadcast", 0, 2, 0, false, "FF", "FF"},
      {"broadcast, arc power", 0, 2, 0, true, "FE", "FF"},
      {"response 7", 0, 3, 7, false, "07", "FF"},
      {"any response", 0, 3, 256, false, "00", "00"},
      {"103 short address 5", 1, 0, 5, false, "0B", "FF"},
      {"103 group 15", 1, 1, 15, false, "9F", "FF"},
      {"103 broadcast", 1, 2, 0, false, "FF", "FF"},
      {"103 special C7", 1, 3, 2, false, "C7", "81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaTrigRecord r = ResetDali();
    DALI_Trigger page(&r, nullptr, 16, nullptr);
    DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
    w->cbDALIType->setCurrentIndex(c.frame);
    w->cbDALICMDType->setCurrentIndex(c.type);
    w->cbArc->setChecked(c.arc);
    w->cbAddr->setCurrentIndex(c.address);
    EXPECT_EQ(w->editAddr->text(), c.addr);
    EXPECT_EQ(w->editAddrMask->text(), c.mask);
    if (c.type == 3 && c.frame == 0) {
      EXPECT_EQ(w->editData->text(), "FF");
      EXPECT_EQ(w->editOpcodeMask->text(), "FF");
      EXPECT_TRUE(w->cbData->isHidden());
      EXPECT_FALSE(w->cbData->isEnabled());
    }
  }
}

TEST(DaliTrigger, SpecialCommandsOf102) {
  LaTrigRecord r = ResetDali();
  DALI_Trigger page(&r, nullptr, 16, nullptr);
  DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  w->editAddrMask->setText("3C");
  w->cbDALICMDType->setCurrentIndex(4);
  ASSERT_EQ(w->cbAddr->count(), 32);
  EXPECT_EQ(w->cbAddr->itemText(0), "256_TERMINATE");
  EXPECT_EQ(w->editAddr->text(), "A1");
  EXPECT_EQ(w->editAddrMask->text(), "3C");  // kept
  w->cbAddr->setCurrentIndex(16);
  EXPECT_EQ(w->cbAddr->currentText(), "272_ENABLE DEVICE TYPE");
  EXPECT_EQ(w->editAddr->text(), "C1");
  EXPECT_EQ(w->cbData->count(), 256);
  w->cbData->setCurrentIndex(200);
  EXPECT_EQ(w->editData->text(), "C8");
  EXPECT_TRUE(w->cbArc->isHidden());

  // Stored, the chosen command is kept by its table record index.
  page.show();
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
  EXPECT_EQ(r.bytes[L::kAddrIndex], 32);
  EXPECT_EQ(r.bytes[L::kEntries + 1], 0xC1);
  DALI_Trigger again(&r, nullptr, 16, nullptr);
  EXPECT_EQ(again.Model()->Condition(0)->Editor()->cbAddr->currentText(), "272_ENABLE DEVICE TYPE");
}

TEST(DaliTrigger, DeviceCommandsOf103) {
  LaTrigRecord r = ResetDali();
  DALI_Trigger page(&r, nullptr, 16, nullptr);
  DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  w->cbDALIType->setCurrentIndex(1);
  EXPECT_FALSE(w->cbOpcode->isHidden());
  EXPECT_EQ(w->cbOpcode->itemText(97), "97_SET EVENT PRIORITY (DTR0)");
  EXPECT_EQ(w->cbOpcode->itemText(256), "Any DALI_103 command");
  w->cbData->setCurrentIndex(254);
  EXPECT_EQ(w->editData->text(), "FE");
  EXPECT_EQ(w->editDataMask->text(), "FF");
  ASSERT_EQ(w->cbOpcode->count(), 257);
  EXPECT_EQ(w->cbOpcode->itemText(0), "0_IDENTIFY DEVICE");
  EXPECT_EQ(w->cbOpcode->itemText(72), "72_QUERY RESET STATE");
  EXPECT_EQ(w->cbOpcode->itemText(73), "73_");
  EXPECT_EQ(w->cbOpcode->itemText(255), "255_");
  // Another data entry later leaves the device commands.
  w->cbData->setCurrentIndex(3);
  EXPECT_EQ(w->cbOpcode->itemText(0), "0_IDENTIFY DEVICE");
  w->cbOpcode->setCurrentIndex(72);
  EXPECT_EQ(w->editOpcode->text(), "48");
  EXPECT_EQ(w->editOpcodeMask->text(), "FF");
  w->cbOpcode->setCurrentIndex(256);
  EXPECT_EQ(w->editOpcode->text(), "00");
  EXPECT_EQ(w->editOpcodeMask->text(), "00");

  // For the special commands entry 254 is a value, not the device list.
  w->cbDALICMDType->setCurrentIndex(3);
  EXPECT_EQ(w->cbData->itemText(33), "33_WRITE MEMORY LOCATION \u2013 NO REPLY (DTR1, DTR0, data)");
  EXPECT_EQ(w->cbOpcode->itemText(5), "5");
  w->cbData->setCurrentIndex(254);
  EXPECT_EQ(w->editData->text(), "FE");
  EXPECT_EQ(w->cbOpcode->itemText(5), "5");
  w->cbAddr->setCurrentIndex(3);
  EXPECT_EQ(w->cbData->itemText(7), "DTR2 = 7");
  EXPECT_EQ(w->cbData->itemText(256), "Any DTR2 value");
  EXPECT_EQ(w->cbOpcode->itemText(256), "Any DTR1 value");
  EXPECT_EQ(w->editAddr->text(), "C9");
}

TEST(DaliTrigger, TextFiltersAndCustomMode) {
  LaTrigRecord r = ResetDali();
  DALI_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  w->show();
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {{"g1z", "1"}, {"abc", "AB"}, {"0x7f", "07"}, {"--", ""}, {"fE", "FE"}};
  for (const Case& c : cases) {
    w->editAddr->clear();
    QTest::keyClicks(w->editAddr, c.typed);
    EXPECT_EQ(w->editAddr->text(), c.kept) << c.typed;
  }
  w->cbCustome->setChecked(true);
  EXPECT_EQ(w->editAddrMask->text(), "FF");
  EXPECT_EQ(w->editDataMask->text(), "FF");
  EXPECT_EQ(w->editOpcodeMask->text(), "FF");
  EXPECT_TRUE(w->editAddr->isEnabled());
  EXPECT_FALSE(w->cbAddr->isEnabled());
  w->cbAddr->setCurrentIndex(9);
  w->cbArc->setChecked(true);
  w->cbCustome->setChecked(false);
  EXPECT_EQ(w->cbAddr->currentIndex(), 0);
  EXPECT_EQ(w->cbData->currentIndex(), 0);
  EXPECT_FALSE(w->cbArc->isChecked());
  EXPECT_FALSE(w->editAddr->isEnabled());
  EXPECT_TRUE(w->cbAddr->isEnabled());
}

TEST(DaliTrigger, ConditionEntriesAndAnyEntries) {
  LaTrigRecord r = ResetDali();
  {
    DALI_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
    w->cbAddr->setCurrentIndex(64);   // any short address
    w->cbData->setCurrentIndex(256);  // any command
    w->cbDataNot->setChecked(true);
    w->cbAuxMask->setChecked(true);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  uint8_t* e = r.bytes + L::kEntries;
  const uint8_t expected[7] = {0x02 | 0x80, 0x01, 0x81, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(e, expected, 7), 0);
  EXPECT_EQ(r.bytes[L::kAddrIndex], 64);
  EXPECT_EQ(r.bytes[L::kDataIndex], 0) << "index 256 keeps its low byte";
  // Reopened: the list shows its first entry, the bytes the stored
  // any-match; a save keeps them and the flag bits the editor does not own.
  e[0] |= 0x34;
  r.bytes[L::kOptions] |= 0x10;
  DALI_Trigger again(&r, nullptr, 16, nullptr);
  DALI_TrigObjWidget* w = again.Model()->Condition(0)->Editor();
  EXPECT_EQ(w->cbData->currentIndex(), 0);
  EXPECT_EQ(w->editData->text(), "00");
  EXPECT_EQ(w->editDataMask->text(), "00");
  EXPECT_TRUE(w->cbDataNot->isChecked());
  const LaTrigRecord before = r;
  again.UpdateData(true);
  EXPECT_EQ(std::memcmp(r.bytes + L::kEntries, before.bytes + L::kEntries, 56), 0);
  EXPECT_EQ(r.bytes[L::kOptions] & 0x10, 0x10);
  std::unique_ptr<uint8_t[]> image = ImageOf(&r);
  EXPECT_EQ(std::memcmp(image.get() + 144, before.bytes + L::kEntries, 56), 0);
}

TEST(DaliTrigger, ResetRecordImageAndRateField) {
  LaTrigRecord r = ResetDali();
  EXPECT_EQ(r.kind(), 101);
  EXPECT_EQ(r.bytes[L::kOptions], 0x40);
  {
    std::unique_ptr<uint8_t[]> image = ImageOf(&r);
    const uint8_t expected[7] = {0x95, 0x6C, 0x01, 0x4B, 0xB6, 0x00, 0x40};
    EXPECT_EQ(std::memcmp(image.get() + 137, expected, 7), 0);
    for (int i = 144; i < 200; ++i) EXPECT_EQ(image[i], 0) << i;
    for (int i = 0; i < 48; ++i) {
      if (i != 8) {
        EXPECT_EQ(image[i], 0) << i;
      }
    }
  }
  // Opened and accepted: defaults clear the start-of-frame option.
  {
    DALI_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    EXPECT_EQ(page.leDatRate->text(), "1200");
    EXPECT_FALSE(page.cbTrigStart->isChecked());
    EXPECT_EQ(page.ButtonsInUse(), 1);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(r.kind(), 100);
  EXPECT_EQ(r.flags() & 1u, 1u);
  EXPECT_EQ(r.bytes[L::kOptions], 0x00);

  struct Rate {
    const char* text;
    int32_t stored;
  } rates[] = {{"1200.9", 1200}, {"abc", 0}, {"2400", 2400}, {"-3.7", -3}, {"1e12", INT32_MAX}};
  for (const Rate& c : rates) {
    DALI_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    page.leDatRate->setText(c.text);
    page.cbTrigEnd->setChecked(true);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
    EXPECT_EQ(int32_t(LeBytes::Get32(r.bytes + L::kDataRate)), c.stored) << c.text;
    EXPECT_EQ(r.bytes[L::kOptions], 0x20);
    // Neither the rate nor the sample rate reaches the timing bytes.
    r.setSampleRate(r.sampleRate() * 2 + 1);
    std::unique_ptr<uint8_t[]> image = ImageOf(&r);
    EXPECT_EQ(image[137], 0x95);
    EXPECT_EQ(image[142], 0x00);
  }
  // The page shows "1200" whatever rate the record holds.
  DALI_Trigger page(&r, nullptr, 16, nullptr);
  EXPECT_EQ(page.leDatRate->text(), "1200");
}

TEST(DaliTrigger, HiddenOptionsSurviveOkAndDefault) {
  LaTrigRecord r = ResetDali();
  {
    DALI_Trigger page(&r, nullptr, 16, nullptr);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  r.bytes[L::kOptions] = 0x80 | 0x08 | 0x01;  // Trig Data, DaliLow, Chk Idle B
  DALI_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  EXPECT_FALSE(page.cbTrigData->isVisible());
  QTest::mouseClick(page.bnDefault, Qt::LeftButton);
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
  EXPECT_EQ(r.bytes[L::kOptions], 0x80 | 0x08 | 0x01);
}

TEST(DaliTrigger, ChannelHighRateAndPack) {
  LaTrigRecord r = ResetDali();
  for (int channel : {0, 3, 4, 9}) {
    LeBytes::Put32(r.bytes + L::kChannel, uint32_t(channel));
    const LaTrigRecord before = r;
    DALI_Trigger page(&r, nullptr, 0, nullptr);
    page.SetHighRateMode(true);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    EXPECT_EQ(image[8], channel < 4 ? 255 : channel - 4) << channel;
    EXPECT_EQ(page.UsedChannels(), QList<int>{channel});
    EXPECT_EQ(std::memcmp(r.bytes, before.bytes, sizeof r.bytes), 0);
  }
  uint8_t out[152];
  EXPECT_EQ(PackDALIClause(r.clause(), out, 152), 152);
  EXPECT_EQ(PackDALIClause(r.clause(), out, 100), 100);
  EXPECT_EQ(PackDALIClause(r.clause(), out, 50), 50);
  EXPECT_EQ(PackDALIClause(nullptr, out, 152), 0);
  DALI_Trigger page(&r, nullptr, 0, nullptr);
  EXPECT_FALSE(page.IsMappingPort());
  EXPECT_TRUE(page.MappingPortNames().isEmpty());
  EXPECT_EQ(page.MappingChBegin(), 14);
  const uint16_t channels[1] = {11};
  page.InitRecordFromDecoder(&r, channels, 1200, 0, nullptr, 0);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kChannel), 11u);
  EXPECT_EQ(r.kind(), 101);
  EXPECT_EQ(page.Model()->GetChannel(2), -1);
}

TEST(DaliTrigger, PageKitInvariantsHoldAtEveryRate) {
  ProtocolPageKit kit{
      "DALI",
      DALI_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new DALI_Trigger(r, nullptr, channels, parent);
      },
      1,
      {{L::kImageSent, L::kSentBegin, L::kSentLength}},
      {{0, 8}, {24, 28}, {48, 112}, {112, 172}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<DALI_Trigger*>(p);
        page->spCCCH->setValue(6);
        page->cbTrigStart->setChecked(true);
        DALI_TrigObjWidget* w = page->Model()->Condition(0)->Editor();
        w->cbDALIType->setCurrentIndex(1);
        w->cbDALICMDType->setCurrentIndex(1);
        w->cbAddr->setCurrentIndex(3);
        w->cbData->setCurrentIndex(254);
        w->cbOpcode->setCurrentIndex(16);
        w->cbBackFrame->setChecked(true);
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
