// The DP AUX trigger: the counts of the AUX line at any rate, the condition
// patterns the editor builds, the DPCD address list by version, the page
// and the page kit's invariants.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <memory>

#include "DpcdRegisterMap.h"
#include "ProtocolPageKit.h"
#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/dpaux/DP_AUX_ClauseStruct.h"
#include "trigger/dpaux/DP_AUX_TrigObj.h"
#include "trigger/dpaux/DP_AUX_TrigObjWidget.h"
#include "trigger/dpaux/DP_AUX_Trigger.h"
#include "trigger/dpaux/DpAuxLayout.h"
#include "trigger/dpaux/DpAuxTables.h"
#include "widgets/ZqSpinBox.h"

namespace L = DpAuxLayout;

namespace {

LaTrigRecord ResetDpAux(uint64_t rate, int port = 0) {
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(rate);
  DP_AUX_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, port);
  r.setSampleRate(rate);
  return r;
}

DP_AUX_TrigObjWidget* EditorOf(DP_AUX_Trigger& page, int i) { return page.Model()->Condition(i)->Editor(); }

int ItemOf(const QComboBox* box, const QString& startsWith) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i).startsWith(startsWith)) return i;
  return -1;
}

struct Pattern {
  int length;
  std::vector<uint8_t> value, mask;
  bool i2cReply;
};

Pattern Saved(DP_AUX_TrigObj& o) {
  o.Editor()->SaveToObject();
  return {o.compareLength, std::vector<uint8_t>(o.value, o.value + o.compareLength),
          std::vector<uint8_t>(o.mask, o.mask + o.compareLength), o.i2cReply};
}

}  // namespace

TEST(DpAuxTriggerModel, CountsAtAnyRate) {
  struct Case {
    const char* kHz;
    int64_t rate;
    uint32_t halfBitRate;
    uint16_t half, quarter, timeout;
  } cases[] = {
      {"1000", 100000000, 2000000, 50, 25, 156},
      {"2.5", 100000000, 5000, 20000, 10000, 156},
      {"0.001", 10000000000LL, 2, 65535, 65535, 15625},  // saturates, never wraps
      {"1000", 0, 2000000, 0, 0, 0},
      {"", 100000000, 0, 0, 0, 156},
      {"abc", 100000000, 0, 0, 0, 156},
      {"-5", 100000000, 0, 0, 0, 156},
      {"1e30", 100000000, 0xFFFFFFFFu, 0, 0, 156},
      {"1e6", 1000000000000000LL, 2000000000u, 65535, 65535, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kHz);
    EXPECT_EQ(L::HalfBitRateFromText(c.kHz), c.halfBitRate);
    EXPECT_EQ(L::HalfBitCount(c.rate, c.halfBitRate), c.half);
    EXPECT_EQ(L::QuarterBitCount(c.rate, c.halfBitRate), c.quarter);
    EXPECT_EQ(L::TimeoutCount(c.rate), c.timeout);
  }
  EXPECT_EQ(L::DataRateText(5000), "2.5");
  EXPECT_EQ(L::DataRateText(0), "1000");
}

TEST(DpAuxTriggerModel, ConditionBlocksAndSimpleBits) {
  LaTrigRecord r = ResetDpAux(100000000);
  EXPECT_EQ(r.sampleRate(), 100000000u);
  LaTrigRecord reset;
  reset.Clear();
  reset.setSampleRate(100000000);
  DP_AUX_Trigger(&reset, nullptr, 0, nullptr).ResetRecord(&reset, 1);
  EXPECT_EQ(reset.sampleRate(), 0u) << "the caller sets the rate";
  EXPECT_EQ(reset.bytes[L::kSimple], L::kSofSource);
  EXPECT_EQ(reset.bytes[L::kMappingPort], 1);
  EXPECT_EQ(LeBytes::Get16(reset.bytes + L::kHalfBitCount), 50);

  r.bytes[L::kSimple] = 0x86;  // bits 1, 2 and 7 are carried through
  DP_AUX_ClauseStruct m(&r);
  m.Convert(false);
  m.simpleFlags = uint8_t(m.simpleFlags | L::kNoReply | L::kEofSink);
  m.halfBitRate = 2000000;
  DP_AUX_TrigObj* c = m.Condition(2);
  c->Editor()->cbTxRx->setCurrentIndex(1);
  c->Editor()->cbCmd->setCurrentIndex(4);  // I2C ACK
  c->setEnabled(true);
  DP_AUX_TrigObj* d = m.Condition(3);
  d->Editor()->cbTxRx->setCurrentIndex(1);
  d->Editor()->cbCmd->setCurrentIndex(0);  // AUX ACK
  m.Convert(true);
  const uint8_t* rec = m.record().bytes;
  EXPECT_EQ(rec[L::kSimple], 0x86 | 0x09);
  EXPECT_EQ(LeBytes::Get16(rec + L::kHalfBitCount), 50);
  EXPECT_EQ(LeBytes::Get16(rec + L::kQuarterBitCount), 25);
  EXPECT_EQ(LeBytes::Get16(rec + L::kTimeoutCount), 156);
  const uint8_t* b2 = rec + L::kConditions + 2 * L::kConditionSize;
  const uint8_t* b3 = rec + L::kConditions + 3 * L::kConditionSize;
  EXPECT_EQ(b2[2], 0x00);
  EXPECT_EQ(b3[2], 0x00);
  EXPECT_EQ(b2[0] & 1, 1) << "I2C ACK";
  EXPECT_EQ(b3[0] & 1, 0) << "AUX ACK";
  EXPECT_EQ(b2[1] & 0x20, 0x20);
  EXPECT_EQ(rec[L::kEnabledConditions] & 0x0C, 0x04);
  EXPECT_EQ(m.GetChannel(1), -1);
  // Loading tells the two acknowledges apart.
  DP_AUX_ClauseStruct back(&m.record());
  back.Convert(false);
  EXPECT_EQ(back.Condition(2)->Editor()->cbCmd->currentText(), "I2C ACK");
  EXPECT_EQ(back.Condition(3)->Editor()->cbCmd->currentText(), "AUX ACK");
  EXPECT_EQ(back.simpleFlags & 0x80, 0x80);
}

TEST(DpAuxTriggerEditor, PatternsOfTheConditionKinds) {
  DP_AUX_TrigObj o(0, 0);
  DP_AUX_TrigObjWidget* w = o.Editor();
  w->ResetEditor();

  // Native Read of 00000h, any length.
  w->cbCmd->setCurrentIndex(kDpAuxNativeRead);
  w->cbAddr->setCurrentIndex(ItemOf(w->cbAddr, "00000h DPCD_REV"));
  w->cbLen->setCurrentIndex(0);
  Pattern p = Saved(o);
  EXPECT_EQ(p.length, 4);
  EXPECT_EQ(p.value, (std::vector<uint8_t>{0x90, 0x00, 0x00, 0x00}));
  EXPECT_EQ(p.mask, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00}));

  // Native Write, any address, length item 2, data 12 and 3X.
  w->cbCmd->setCurrentIndex(kDpAuxNativeWrite);
  w->cbAddr->setCurrentIndex(0);
  w->cbLen->setCurrentIndex(2);
  EXPECT_TRUE(w->edits[1]->isEnabled());
  EXPECT_FALSE(w->edits[2]->isEnabled());
  w->edits[0]->setText("12");
  w->edits[1]->setText("3X");
  p = Saved(o);
  EXPECT_EQ(p.length, 6);
  EXPECT_EQ(p.value, (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x01, 0x12, 0x30}));
  EXPECT_EQ(p.mask, (std::vector<uint8_t>{0xF0, 0x00, 0x00, 0xFF, 0xFF, 0xF0}));

  // A typed address above the list.
  w->cbAddr->setCurrentIndex(w->cbAddr->count() - 1);
  EXPECT_TRUE(w->editAddr->isVisibleTo(w));
  w->editAddr->setText("F1234");
  p = Saved(o);
  EXPECT_EQ(p.value[0], 0x8F);
  EXPECT_EQ(p.value[1], 0x12);
  EXPECT_EQ(p.value[2], 0x34);
  EXPECT_EQ(p.mask[0], 0xFF);

  // I2C Read with one data byte.
  w->cbCmd->setCurrentIndex(2);
  w->cbDataSize->setCurrentIndex(1);
  w->edits[0]->setText("50");
  p = Saved(o);
  EXPECT_EQ(p.length, 2);
  EXPECT_EQ(p.value, (std::vector<uint8_t>{0x10, 0x50}));
  EXPECT_EQ(p.mask, (std::vector<uint8_t>{0xFF, 0xFF}));

  // Reply I2C DEFER without data, and back.
  w->cbTxRx->setCurrentIndex(1);
  w->cbCmd->setCurrentIndex(6);
  w->cbDataSize->setCurrentIndex(0);
  p = Saved(o);
  EXPECT_EQ(p.length, 1);
  EXPECT_EQ(p.value, std::vector<uint8_t>{0x80});
  EXPECT_EQ(p.mask, std::vector<uint8_t>{0xF0});
  EXPECT_TRUE(p.i2cReply);
  w->ResetEditor();
  w->LoadFromObject();
  EXPECT_EQ(w->cbTxRx->currentIndex(), 1);
  EXPECT_EQ(w->cbCmd->currentText(), "I2C DEFER");

  // Any CMD compares nothing.
  w->ResetEditor();
  p = Saved(o);
  EXPECT_EQ(p.length, 0);
  EXPECT_EQ(o.mask[0], 0);
  EXPECT_EQ(o.conditionFlags & 0xFF, DP_AUX_TrigObj::kFlagRequest | DP_AUX_TrigObj::kFlagFirstCommand);
}

TEST(DpAuxTriggerEditor, LoadingRestoresTheEditor) {
  DP_AUX_TrigObj o(0, 0);
  DP_AUX_TrigObjWidget* w = o.Editor();
  w->cbCmd->setCurrentIndex(kDpAuxNativeWrite);
  w->cbAddr->setCurrentIndex(ItemOf(w->cbAddr, "00100h"));
  w->cbLen->setCurrentIndex(3);
  w->edits[0]->setText("A5");
  w->edits[2]->setText("X1");
  w->SaveToObject();
  w->ResetEditor();
  w->LoadFromObject();
  EXPECT_EQ(w->cbCmd->currentIndex(), kDpAuxNativeWrite);
  EXPECT_TRUE(w->cbAddr->currentText().startsWith("00100h LINK_BW_SET"));
  EXPECT_EQ(w->cbLen->currentIndex(), 3);
  EXPECT_EQ(w->edits[0]->text(), "A5");
  EXPECT_EQ(w->edits[2]->text(), "X1");
  EXPECT_TRUE(w->edits[2]->isEnabled());
  EXPECT_FALSE(w->edits[3]->isEnabled());

  // Typed data keep hex digits and X only, two at most, upper case.
  w->edits[5]->setText("g1x9");
  EXPECT_EQ(w->edits[5]->text(), "1X");
  struct Byte {
    const char* text;
    uint8_t value, mask;
  } bytes[] = {{"XX", 0, 0},  {"X5", 0x05, 0x0F}, {"5X", 0x50, 0xF0},
               {"", 0, 0xFF}, {"7", 0x70, 0xFF},  {"AB", 0xAB, 0xFF}};
  for (const Byte& b : bytes) {
    uint8_t v = 1, m = 1;
    DP_AUX_TrigObjWidget::EditByte(b.text, &v, &m);
    EXPECT_EQ(v, b.value) << b.text;
    EXPECT_EQ(m, b.mask) << b.text;
  }
}

TEST(DpAuxTriggerEditor, AddressListByVersion) {
  DP_AUX_TrigObj o(0, 0);
  DP_AUX_TrigObjWidget* w = o.Editor();
  EXPECT_EQ(w->cbAddr->count(), kDpcdRegisterCount + 2) << "all versions list every register";
  EXPECT_EQ(w->cbAddr->itemText(0), "XXXXXh Any address");
  EXPECT_EQ(w->cbAddr->itemText(1), "00000h DPCD_REV");
  EXPECT_EQ(w->cbAddr->itemText(w->cbAddr->count() - 1), "Customize");
  auto listed = [&](uint32_t first, uint32_t last) {
    int n = 0;
    for (int i = 1; i < w->cbAddr->count() - 1; ++i) {
      const uint32_t a = w->cbAddr->itemText(i).left(5).toUInt(nullptr, 16);
      n += a >= first && a <= last;
    }
    return n;
  };
  struct Case {
    int version;
    uint32_t first, last;
    bool any;
  } cases[] = {
      {3, 0x2200, 0x220F, false},                                 // DP 1.2
      {5, 0x2200, 0x220F, true},                                  // DP 1.3
      {13, 0x3000, 0x30FF, false},                                // eDP 1.4
      {13, 0xF0000, 0xF02FF, false}, {14, 0x3000, 0x30FF, true},  // eDP 1.4a
      {1, 0x00080, 0x00080, false},                               // DP 1.0: RESERVED
      {2, 0x00080, 0x00080, true},
  };
  for (const Case& c : cases) {
    w->SetDpVersion(c.version);
    EXPECT_EQ(listed(c.first, c.last) > 0, c.any)
        << DpAuxVersionTable[c.version].name << " " << std::hex << c.first;
  }
  w->SetDpVersion(8);
  EXPECT_GE(ItemOf(w->cbAddr, "00001h 8b/10b_MAX_LINK_RATE"), 0);
  w->SetDpVersion(9);
  EXPECT_GE(ItemOf(w->cbAddr, "00001h 8b10b_MAX_LINK_RATE"), 0);
  w->SetDpVersion(99);
  EXPECT_EQ(w->VersionIndex(), 0);
}

TEST(DpAuxTriggerPage, VersionChangeMovesASelectedAddressToCustomize) {
  LaTrigRecord r = ResetDpAux(100000000);
  DP_AUX_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  DP_AUX_TrigObjWidget* w = EditorOf(page, 0);
  w->cbCmd->setCurrentIndex(kDpAuxNativeRead);
  w->cbAddr->setCurrentIndex(ItemOf(w->cbAddr, "02205h"));
  DP_AUX_TrigObjWidget* other = EditorOf(page, 5);
  page.cbDpVer->setCurrentIndex(3);  // DP 1.2
  for (DP_AUX_TrigObjWidget* e : {w, other}) {
    EXPECT_EQ(e->VersionIndex(), 3);
    EXPECT_EQ(ItemOf(e->cbAddr, "02205h"), -1);
  }
  EXPECT_EQ(w->cbAddr->currentText(), "Customize");
  EXPECT_EQ(w->editAddr->text(), "02205");
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
  EXPECT_EQ(r.bytes[L::kVersion], 3);
  const uint8_t* b = r.bytes + L::kConditions;
  EXPECT_EQ(b[2], 0x90);
  EXPECT_EQ(b[3], 0x22);
  EXPECT_EQ(b[4], 0x05);
  DP_AUX_Trigger again(&r, nullptr, 16, nullptr);
  EXPECT_EQ(again.cbDpVer->currentIndex(), 3);
  EXPECT_EQ(EditorOf(again, 0)->cbAddr->currentText(), "Customize");
  EXPECT_EQ(EditorOf(again, 0)->editAddr->text(), "02205");
}

TEST(DpAuxTriggerPage, FreshPageDataRateAndImage) {
  LaTrigRecord r = ResetDpAux(100000000);
  {
    DP_AUX_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    EXPECT_EQ(page.leDatRate->text(), "1000");
    EXPECT_EQ(page.MappingPortNames(), QStringList{"DP Aux"});
    EXPECT_EQ(page.MappingChBegin(), 15);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kHalfBitRate), 2000000u);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kHalfBitCount), 50);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kQuarterBitCount), 25);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kTimeoutCount), 156);
  {
    DP_AUX_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    for (const char* bad : {"", "abc", "0", "-1"}) {
      page.leDatRate->setText(bad);
      EXPECT_FALSE(page.bnOK->isEnabled()) << bad;
    }
    page.leDatRate->setText("2.5");
    EXPECT_TRUE(page.bnOK->isEnabled());
    page.ChannelBox()->setValue(6);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(LeBytes::Get32(r.bytes + L::kHalfBitRate), 5000u);
  DP_AUX_Trigger page(&r, nullptr, 16, nullptr);
  EXPECT_EQ(page.leDatRate->text(), "2.5");
  page.SetHighRateMode(true);
  std::unique_ptr<uint8_t[]> image(page.BuildCmd());
  EXPECT_EQ(image[8], MapTrigHwChannel(6, true, true));
  EXPECT_EQ(std::memcmp(image.get() + 137, r.bytes + 333, 11), 0);
  EXPECT_EQ(std::memcmp(image.get() + 148, r.bytes + 344, 336), 0);
  EXPECT_EQ(page.UsedChannels(), QList<int>{6});
  // The counts follow a new capture rate.
  r.setSampleRate(200000000);
  page.UpdateBitTiming(&r);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kHalfBitCount), 40000);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kTimeoutCount), 312);
}

TEST(DpAuxTriggerPage, PageKitInvariants) {
  ProtocolPageKit kit{
      "DP AUX",
      DP_AUX_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new DP_AUX_Trigger(r, nullptr, channels, parent);
      },
      1,
      {{L::kImageOptions, L::kSentBegin, L::kSentOptions},
       {L::kImageConditions, L::kConditions, L::kConditionCount * L::kConditionSize}},
      {{0, 8}, {24, 28}, {48, 112}, {112, 133}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<DP_AUX_Trigger*>(p);
        DP_AUX_TrigObjWidget* w = EditorOf(*page, 0);
        w->cbCmd->setCurrentIndex(kDpAuxNativeWrite);
        w->cbLen->setCurrentIndex(1);
        w->edits[0]->setText("7X");
        page->cbChkTimeout->setChecked(true);
        page->leDatRate->setText("400");
        page->cbDpVer->setCurrentIndex(12);
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
