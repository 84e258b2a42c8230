// The CAN trigger: bit-time counts from the sample rate, condition slots
// from the editor, the record defaults and the decoder's record, the page's
// rate lists and line choice, refused rates, and the page kit's
// invariants.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <cstring>
#include <memory>

#include "ProtocolPageKit.h"
#include "trigger/can/CAN_ClauseStruct.h"
#include "trigger/can/CAN_TrigObj.h"
#include "trigger/can/CAN_TrigObjWidget.h"
#include "trigger/can/CAN_Trigger.h"
#include "trigger/can/CanBitTiming.h"
#include "trigger/can/CanTriggerLayout.h"
#include "widgets/ZqSpinBox.h"

namespace L = CanTriggerLayout;

namespace {

LaTrigRecord ResetCan(int64_t rate = 100000000, int mappingPort = 0) {
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(uint64_t(rate));
  CAN_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, mappingPort);
  return r;
}

uint16_t At16(const LaTrigRecord& r, int offset) { return LeBytes::Get16(r.bytes + offset); }

// The page shown on the record, edited, and accepted.
void StoreWith(LaTrigRecord* r, const std::function<void(CAN_Trigger*)>& edit) {
  CAN_Trigger page(r, nullptr, 16, nullptr);
  page.show();
  edit(&page);
  ASSERT_TRUE(page.bnOK->isEnabled());
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
}

uint16_t SlotW(const LaTrigRecord& r, int i) {
  return LeBytes::Get16(r.bytes + L::kSlots + L::kSlotSize * i + 1);
}
uint64_t SlotQ(const LaTrigRecord& r, int i) {
  return LeBytes::Get64(r.bytes + L::kSlots + L::kSlotSize * i + 3);
}

}  // namespace

TEST(CanTrigger, BitTimeCountsFollowRateBitRateAndSamplePoint) {
  struct Case {
    int64_t rate;
    const char* nominal;
    bool fd;
    const char* data;
    int samplePoint;
    uint16_t counts[4];  // 335, 337, 339, 341
  } cases[] = {
      {100000000, "500K", false, "5M", 80, {200, 160, 200, 160}},
      {100000000, "500K", true, "5M", 80, {200, 160, 20, 16}},
      {100000000, "33.30K", false, "5M", 80, {3003, 2402, 3003, 2402}},
      {200000000, "1M", true, "2.50M", 70, {200, 140, 80, 56}},
      // Beyond the 16-bit fields the counts are held, not wrapped.
      {10000000000LL, "50K", true, "500K", 80, {65535, 65535, 20000, 16000}},
      // No sample rate: no counts.
      {0, "500K", true, "5M", 80, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nominal) + " at " + std::to_string(c.rate));
    LaTrigRecord r = ResetCan(c.rate);
    StoreWith(&r, [&](CAN_Trigger* p) {
      p->cbDataRate->setEditText(c.nominal);
      p->m_cbCANFD->setChecked(c.fd);
      p->cbFDDataRate->setEditText(c.data);
      p->m_sdSamplePoint->setValue(c.samplePoint);
    });
    EXPECT_EQ(At16(r, L::kNominalBit), c.counts[0]);
    EXPECT_EQ(At16(r, L::kNominalSample), c.counts[1]);
    EXPECT_EQ(At16(r, L::kDataBit), c.counts[2]);
    EXPECT_EQ(At16(r, L::kDataSample), c.counts[3]);
    EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSamplePoint), uint32_t(c.samplePoint));
    EXPECT_EQ(r.bytes[L::kFdEnabled], c.fd ? 1 : 0);
  }
}

TEST(CanTrigger, CountHelperRoundsAndHoldsItsRange) {
  struct Case {
    double samples;
    uint16_t count;
  } cases[] = {{0, 0},
               {-5, 0},
               {0.49, 0},
               {0.5, 1},
               {199.5, 200},
               {65534.4, 65534},
               {65535, 65535},
               {1e300, 65535},
               {std::numeric_limits<double>::infinity(), 65535},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(CanBitTiming::Count(c.samples), c.count) << c.samples;
  EXPECT_EQ(CanBitTiming::SamplesPerBit(1e8, 0), 0);
  EXPECT_EQ(CanBitTiming::SamplesPerBit(-1, 500000), 0);
}

TEST(CanTrigger, UpdateBitTimingUsesTheStoredSamplePoint) {
  LaTrigRecord r = ResetCan(100000000);
  StoreWith(&r, [](CAN_Trigger* p) {
    p->m_cbCANFD->setChecked(true);
    p->m_sdSamplePoint->setValue(75);
  });
  r.setSampleRate(200000000);
  CAN_Trigger page(&r, nullptr, 0, nullptr);
  page.UpdateBitTiming(&r);
  EXPECT_EQ(At16(r, L::kNominalBit), 400);
  EXPECT_EQ(At16(r, L::kNominalSample), 300);
  EXPECT_EQ(At16(r, L::kDataBit), 40);
  EXPECT_EQ(At16(r, L::kDataSample), 30);
  // A zero rate in the record gives zero counts rather than a division.
  LeBytes::Put32(r.bytes + L::kBitRate, 0);
  CAN_ClauseStruct::UpdateBitTiming(&r);
  EXPECT_EQ(At16(r, L::kNominalBit), 0);
  EXPECT_EQ(At16(r, L::kNominalSample), 0);
}

TEST(CanTrigger, ResetRecordAndDecoderRecord) {
  for (int port : {0, 1}) {
    SCOPED_TRACE(port);
    LaTrigRecord r = ResetCan(100000000, port);
    EXPECT_EQ(LeBytes::Get32(r.bytes), LaTrigRecord::kDefaultHead);
    EXPECT_EQ(r.sampleRate(), 100000000u);
    EXPECT_EQ(LeBytes::Get32(r.bytes + L::kChannel), port ? 15u : 0u);
    EXPECT_EQ(r.bytes[L::kMappingPort], port);
    EXPECT_EQ(r.bytes[L::kResetMappingPort], port);
    EXPECT_EQ(r.bytes[L::kFlagsLow], 0x20);
    EXPECT_EQ(LeBytes::Get32(r.bytes + L::kBitRate), 400000u);
    EXPECT_EQ(At16(r, L::kNominalBit), 250);
    EXPECT_EQ(At16(r, L::kNominalSample), 125);
    EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSamplePoint), 0u);
    EXPECT_EQ(At16(r, L::kDataBit), 0);
  }

  uint8_t settings[440] = {};
  LeBytes::Put32(settings + 424, 2000000);
  settings[428] = 1;
  const uint16_t channels[1] = {6};
  LaTrigRecord r;
  std::memset(r.bytes, 0x5A, sizeof r.bytes);
  const LaTrigRecord before = r;
  CAN_Trigger page(&r, nullptr, 0, nullptr);
  page.InitRecordFromDecoder(&r, channels, 250000, 0, settings, 439);
  EXPECT_EQ(std::memcmp(r.bytes, before.bytes, sizeof r.bytes), 0)
      << "a short settings block changes nothing";
  page.InitRecordFromDecoder(&r, channels, 250000, 0, settings, 440);
  EXPECT_EQ(LeBytes::Get32(r.bytes), LaTrigRecord::kDefaultHead);
  EXPECT_EQ(r.sampleRate(), 200000000u);
  EXPECT_EQ(r.rateStamp(), 200000000u);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kChannel), 6u);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kFdRate), 2000000u);
  EXPECT_EQ(At16(r, L::kNominalBit), 800);
  EXPECT_EQ(At16(r, L::kNominalSample), 400);
  EXPECT_EQ(At16(r, L::kDataBit), 100);
  EXPECT_EQ(At16(r, L::kDataSample), 50);
  EXPECT_EQ(r.bytes[L::kCrcByte], 0x40);
  EXPECT_EQ(r.bytes[L::kFlagsLow], 0x20);
  page.InitRecordFromDecoder(&r, channels, 250000, 1, settings, 440);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kChannel), 15u);
}

TEST(CanTrigger, ConditionSlotsFromTheEditor) {
  struct Case {
    const char* what;
    int mode;
    const char* id;
    const char* data[2];
    int offset;
    uint16_t w;  // bits 0-10 and 13-15
    uint64_t q;
  } cases[] = {
      // Identifier bits the text does not reach are compared as 0.
      {"11-bit identifier", 0, "123h", {"XXh", "XXh"}, 0, 0x2000 | 0x123, 0x7FFull | (0x3FFFFull << 40)},
      // 0x1ABCDEF5: bits 28..18 = 0x6AF in W, bits 17..0 = 0x0DEF5 in Q 16-33.
      {"29-bit identifier",
       1,
       "1ABCDEF5h",
       {"XXh", "XXh"},
       0,
       0x6000 | 0x6AF,
       0x7FFull | (0x0DEF5ull << 16) | (0x3FFFFull << 40)},
      {"data at offset 5", 2, "XXXh", {"12h", "1XXXXXX0b"}, 5, 0x8000, 5ull << 58},
      {"11-bit identifier and data",
       3,
       "7FFh",
       {"AAh", "XXh"},
       63,
       0xA000 | 0x7FF,
       0x7FFull | (0x3FFFFull << 40) | (63ull << 58)},
      {"29-bit identifier with don't-cares",
       4,
       "1FFFFFFXh",
       {"XXh", "XXh"},
       0,
       0xE000 | 0x7FF,
       0x7FFull | (0x3FFF0ull << 16) | (0x3FFF0ull << 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaTrigRecord r = ResetCan();
    StoreWith(&r, [&](CAN_Trigger* p) {
      CAN_TrigObjWidget* w = p->Model()->Condition(0)->Editor();
      w->cbTrigMode->setCurrentIndex(c.mode);
      w->edID_Value->setText(c.id);
      w->edData_Value[0]->setText(c.data[0]);
      w->edData_Value[1]->setText(c.data[1]);
      w->spDataOfs->setValue(c.offset);
    });
    EXPECT_EQ(SlotW(r, 0) & 0xE7FF, c.w);
    EXPECT_EQ(SlotQ(r, 0) & ~((0x1Full << 11) | (0x3Full << 34)), c.q);
    EXPECT_EQ(r.bytes[L::kModes], c.mode);
    if (c.mode == 2) {
      const uint8_t* s = r.bytes + L::kSlots;
      EXPECT_EQ(s[L::kSlotDataValue], 0x12);
      EXPECT_EQ(s[L::kSlotDataMask], 0xFF);
      EXPECT_EQ(s[L::kSlotDataValue + 1], 0x80);
      EXPECT_EQ(s[L::kSlotDataMask + 1], 0x81);
    }
    // Reopened, the editor shows the identifier as it was typed.
    CAN_Trigger again(&r, nullptr, 16, nullptr);
    CAN_TrigObjWidget* w = again.Model()->Condition(0)->Editor();
    EXPECT_EQ(w->cbTrigMode->currentIndex(), c.mode);
    if (c.mode != 2) {
      EXPECT_EQ(w->edID_Value->text(), QString(c.id).toUpper().replace("H", "h"));
    }
    EXPECT_EQ(w->spDataOfs->value(), c.offset);
  }
}

TEST(CanTrigger, SlotFlagBitsAndUnknownModes) {
  LaTrigRecord r = ResetCan();
  StoreWith(&r, [](CAN_Trigger*) {});
  // Bits 0-1 of a slot's byte 0 are cleared by a decode; its other bits and
  // the untouched W and Q bits stay; a mode above 4 compares an 11-bit
  // identifier.
  uint8_t* s = r.bytes + L::kSlots + L::kSlotSize * 3;
  s[0] = 0xFF;
  LeBytes::Put16(s + 1, uint16_t(LeBytes::Get16(s + 1) | 0x1800));
  r.bytes[L::kModes + 3] = 7;
  CAN_Trigger page(&r, nullptr, 0, nullptr);
  EXPECT_EQ(page.Model()->record().bytes[L::kSlots + L::kSlotSize * 3], 0xFC);
  page.UpdateData(true);
  EXPECT_EQ(s[0], 0xFC);
  EXPECT_EQ(LeBytes::Get16(s + 1) & 0xF800, 0x3800);
  EXPECT_EQ(CAN_TrigObj::ModeCode(7), 0x2000);
  EXPECT_EQ(CAN_TrigObj::ModeCode(2), 0x8000);
}

TEST(CanTrigger, FreshPageShowsTheDefaults) {
  LaTrigRecord r = ResetCan();
  CAN_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  EXPECT_EQ(page.cbDataRate->currentText(), "500K");
  EXPECT_EQ(page.cbFDDataRate->currentText(), "5M");
  EXPECT_TRUE(page.raIsoCRC->isChecked());
  EXPECT_EQ(page.m_sdSamplePoint->value(), 80);
  EXPECT_EQ(page.m_txtSamplePoint->text(), "Sample Point [80%]");
  EXPECT_FALSE(page.m_cbCANFD->isChecked());
  EXPECT_TRUE(page.radioButton->isChecked());
  EXPECT_TRUE(page.CanLBox()->isEnabled());
  EXPECT_FALSE(page.CanHBox()->isEnabled());
  EXPECT_FALSE(page.raLaPort_3->isVisible());
  EXPECT_FALSE(page.spCH->isVisible());
  for (QCheckBox* c : page.gbSimpleTrig->findChildren<QCheckBox*>()) EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(page.ButtonsInUse(), 1);
  const QStringList nominal = {"33.30K", "50K",  "83.30K", "100K", "125K",
                               "250K",   "400K", "500K",   "800K", "1M"};
  QStringList shown;
  for (int i = 0; i < page.cbDataRate->count(); ++i) shown << page.cbDataRate->itemText(i);
  EXPECT_EQ(shown, nominal);
  ASSERT_EQ(page.cbFDDataRate->count(), 20);
  EXPECT_EQ(page.cbFDDataRate->itemText(2), "1.50M");
  EXPECT_EQ(page.cbFDDataRate->itemText(19), "10M");
}

TEST(CanTrigger, LineChannelTypedRateAndSamplePointAreStored) {
  LaTrigRecord r = ResetCan();
  StoreWith(&r, [](CAN_Trigger* p) {
    p->radioButton_2->click();
    p->CanHBox()->setValue(7);
    p->cbDataRate->lineEdit()->clear();
    QTest::keyClicks(p->cbDataRate->lineEdit(), "250k");
    p->ckErrorFrame->setChecked(true);
    p->ckCRCErrorFrame->setChecked(true);
  });
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kChannel), 7u);
  EXPECT_EQ(r.bytes[L::kFlagsHigh], 0x84);  // CAN_H and CRC Error
  EXPECT_EQ(r.bytes[L::kFlagsLow] & 0x3F, 0x02);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kBitRate), 250000u);
  EXPECT_EQ(r.kind(), 100);
  EXPECT_EQ(r.flags() & 1u, 1u);

  // Opened again: CAN_H with its channel; a stored sample point the page
  // does not offer is shown and stored back as 80.
  LeBytes::Put32(r.bytes + L::kSamplePoint, 60);
  {
    CAN_Trigger page(&r, nullptr, 16, nullptr);
    EXPECT_TRUE(page.radioButton_2->isChecked());
    EXPECT_EQ(page.CanHBox()->value(), 7);
    EXPECT_EQ(page.cbDataRate->currentText(), "250K");
    EXPECT_EQ(page.m_sdSamplePoint->value(), 80);
    page.show();
    QTest::mouseClick(page.bnDefault, Qt::LeftButton);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kSamplePoint), 80u);
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kChannel), 0u);
  EXPECT_EQ(r.bytes[L::kFlagsHigh], 0);
}

TEST(CanTrigger, RateThatNamesNoRateKeepsOkDisabled) {
  struct Case {
    const char* nominal;
    bool fd;
    const char* data;
    bool ok;
  } cases[] = {{"abc", false, "5M", false}, {"0", false, "5M", false},    {"500K", true, "", false},
               {"500K", false, "", true},   {"5G", false, "5M", false},   {"-1K", false, "5M", false},
               {"125k", true, "2m", true},  {"1000000", true, "8M", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nominal) + " / " + c.data);
    LaTrigRecord r = ResetCan();
    CAN_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    page.m_cbCANFD->setChecked(c.fd);
    page.cbDataRate->setEditText(c.nominal);
    page.cbFDDataRate->setEditText(c.data);
    EXPECT_EQ(page.bnOK->isEnabled(), c.ok);
    EXPECT_EQ(page.RatesValid(), c.ok);
    const bool nominalValid =
        QString(c.nominal) == "500K" || QString(c.nominal) == "125k" || QString(c.nominal) == "1000000";
    EXPECT_EQ(page.cbDataRate->lineEdit()->palette().color(QPalette::Text) == QColor(Qt::red), !nominalValid);
  }
}

TEST(CanTrigger, ModeSwitchResetsTheIdentifierText) {
  LaTrigRecord r = ResetCan();
  CAN_Trigger page(&r, nullptr, 16, nullptr);
  CAN_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
  EXPECT_EQ(w->edID_Value->text(), "XXXh");
  w->cbTrigMode->setCurrentIndex(1);
  EXPECT_EQ(w->edID_Value->text(), "XXXXXXXXh");
  w->edID_Value->setText("123h");
  w->cbTrigMode->setCurrentIndex(2);
  EXPECT_EQ(w->edID_Value->text(), "123h");
  EXPECT_FALSE(w->edID_Value->isEnabled());
  EXPECT_TRUE(w->gbData->isEnabled());
  w->cbTrigMode->setCurrentIndex(3);
  EXPECT_EQ(w->edID_Value->text(), "XXXh");
  EXPECT_TRUE(w->edID_Value->isEnabled());
  // An 11-bit identifier wider than 11 bits is refused while shown.
  page.show();
  w->show();
  w->cbTrigMode->setCurrentIndex(0);
  w->edID_Value->setText("FFFh");
  EXPECT_FALSE(page.bnOK->isEnabled());
  w->edID_Value->setText("7FFh");
  EXPECT_TRUE(page.bnOK->isEnabled());
}

TEST(CanTrigger, ImageCarriesChannelClauseAndRecordBytes) {
  LaTrigRecord r = ResetCan(100000000);
  StoreWith(&r, [](CAN_Trigger* p) { p->CanLBox()->setValue(5); });
  for (bool highRate : {false, true}) {
    CAN_Trigger page(&r, nullptr, 0, nullptr);
    page.SetHighRateMode(highRate);
    ASSERT_EQ(page.GetCmdLength(), 364);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    EXPECT_EQ(image[8], highRate ? 1 : 5);
    EXPECT_EQ(std::memcmp(image.get() + 137, r.bytes + 333, 227), 0);
    EXPECT_EQ(page.UsedChannels(), QList<int>{5});
  }
  CAN_Trigger page(&r, nullptr, 0, nullptr);
  EXPECT_FALSE(page.IsMappingPort());
  EXPECT_EQ(page.MappingPortNames(), QStringList{"CAN"});
  EXPECT_EQ(page.MappingChBegin(), 15);
  EXPECT_EQ(page.Model()->GetChannel(1), -1);
}

TEST(CanTrigger, PageKitInvariantsHoldAtEveryRate) {
  ProtocolPageKit kit{
      "CAN",
      CAN_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new CAN_Trigger(r, nullptr, channels, parent);
      },
      1,
      {{L::kImageSent, L::kSentBegin, L::kSentLength}},
      {{0, 8}, {24, 28}, {48, 137}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<CAN_Trigger*>(p);
        page->radioButton_2->click();
        page->CanHBox()->setValue(3);
        page->m_cbCANFD->setChecked(true);
        page->raNonIsoCRC->setChecked(true);
        page->cbFDDataRate->setEditText("2M");
        page->ckStartFrame->setChecked(true);
        CAN_TrigObjWidget* w = page->Model()->Condition(0)->Editor();
        w->cbTrigMode->setCurrentIndex(4);
        w->edID_Value->setText("1234567h");
        w->edData_Value[0]->setText("5Ah");
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
