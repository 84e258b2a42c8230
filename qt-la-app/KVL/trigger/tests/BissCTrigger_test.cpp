// The BiSS-C trigger: the 2 us count, the MA and SLO channel bytes, the
// condition words the editor builds for commands, register access and CDS
// data, the page and the page kit's invariants.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <memory>

#include "ProtocolPageKit.h"
#include "trigger/bissc/BissCLayout.h"
#include "trigger/bissc/BissC_ClauseStruct.h"
#include "trigger/bissc/BissC_TrigObj.h"
#include "trigger/bissc/BissC_TrigObjWidget.h"
#include "trigger/bissc/BissC_Trigger.h"
#include "widgets/ZqSpinBox.h"

namespace L = BissCLayout;

namespace {

LaTrigRecord ResetBissC(uint64_t rate) {
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(rate);
  BissC_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, 0);
  return r;
}

BissC_TrigObjWidget* EditorOf(BissC_Trigger& page, int i) { return page.Model()->Condition(i)->Editor(); }

const uint8_t* Block(const LaTrigRecord& r, int i) {
  return r.bytes + L::kConditions + L::kConditionSize * i;
}

}  // namespace

TEST(BissCTriggerModel, CountsAndChannelBytes) {
  struct Rate {
    int64_t rate;
    uint16_t count;
  } rates[] = {{100000000, 200}, {200000000, 400}, {0, 0}, {1, 0}, {250000, 1}, {100000000000LL, 65535}};
  for (const Rate& r : rates) EXPECT_EQ(L::Count2us(r.rate), r.count) << r.rate;

  struct Channel {
    int channel;
    bool highRate;
    uint8_t image;
  } channels[] = {{33, false, 255}, {40, false, 36}, {5, false, 5}, {2, true, 255}, {9, true, 5}};
  for (const Channel& c : channels) {
    LaTrigRecord r = ResetBissC(100000000);
    LeBytes::Put32(r.bytes + L::kMaChannel, uint32_t(c.channel));
    BissC_Trigger page(&r, nullptr, 0, nullptr);
    page.SetHighRateMode(c.highRate);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    EXPECT_EQ(image[L::kImageMa], c.image) << c.channel;
    EXPECT_EQ(image[L::kImageSlo], c.highRate ? 255 : 1);
    EXPECT_EQ(page.UsedChannels(), (QList<int>{c.channel, 1}));
  }
}

TEST(BissCTriggerPage, ResetDefaultsAndOkAt100MHz) {
  LaTrigRecord r = ResetBissC(100000000);
  EXPECT_EQ(r.flags() & 1u, 0u);
  EXPECT_EQ(r.rateStamp(), 50000000u);
  {
    BissC_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    EXPECT_EQ(page.MaBox()->value(), 0);
    EXPECT_EQ(page.SloBox()->value(), 1);
    EXPECT_EQ(page.leBitLength->text(), "12");
    EXPECT_EQ(page.cbType->currentText(), "CDM");
    EXPECT_FALSE(page.ckStartFrame->isChecked());
    EXPECT_FALSE(page.IsMappingPort());
    EXPECT_EQ(page.MappingChBegin(), -1);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::k2usCount), 200);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::kConstant), 2000);
  EXPECT_EQ(r.bytes[L::kDataLength], 12);
  EXPECT_EQ(r.bytes[L::kFrame] & 0x60, 0);
  EXPECT_EQ(r.bytes[L::kErrors], 0x80);
  EXPECT_EQ(r.rateStamp(), 100000000u);
  // The serial data length is one byte: OK waits for 0 to 255.
  BissC_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  for (const char* bad : {"256", "-1", "", "12a", "1000"}) {
    page.leBitLength->setText(bad);
    EXPECT_FALSE(page.bnOK->isEnabled()) << bad;
  }
  page.leBitLength->setText("255");
  EXPECT_TRUE(page.bnOK->isEnabled());
  page.ckCRC6Err->setChecked(true);
  page.ckEndFrame->setChecked(true);
  QTest::mouseClick(page.bnOK, Qt::LeftButton);
  EXPECT_EQ(r.bytes[L::kDataLength], 255);
  EXPECT_EQ(r.bytes[L::kErrors], 0xC0);
  EXPECT_EQ(r.bytes[L::kFrame] & 0x60, 0x20);
  // A new capture rate recounts 2 us.
  r.setSampleRate(400000000);
  BissC_Trigger(&r, nullptr, 0, nullptr).UpdateBitTiming(&r);
  EXPECT_EQ(LeBytes::Get16(r.bytes + L::k2usCount), 800);
}

TEST(BissCTriggerEditor, ControlWordsDataAndBypass) {
  struct Case {
    const char* what;
    int cts, cmd;
    const char* ids;
    uint16_t value, mask;
  } cases[] = {
      {"register ID 3, ADR 2Ah", 2, 4, "2Ah", 0x81AA, 0x83FF},
      {"command 2, IDS don't care", 1, 3, "XXh", 0x0002, 0x8003},
      {"command don't care", 1, 0, "XXh", 0x0000, 0x8000},
      {"type not compared, CMD 2", 0, 3, "XXh", 0x0002, 0x0003},
      {"IDS 5Ah, CMD 1", 1, 2, "5Ah", 0x0169, 0x83FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaTrigRecord r = ResetBissC(100000000);
    BissC_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    BissC_TrigObjWidget* w = EditorOf(page, 0);
    w->cbCTS->setCurrentIndex(c.cts);
    w->cbCMD->setCurrentIndex(c.cmd);
    w->leIDS->setText(c.ids);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
    const uint8_t* b = Block(r, 0);
    EXPECT_EQ(LeBytes::Get16(b + 1), c.value);
    EXPECT_EQ(LeBytes::Get16(b + 3), c.mask);
    BissC_Trigger again(&r, nullptr, 16, nullptr);
    EXPECT_EQ(EditorOf(again, 0)->cbCTS->currentIndex(), c.cts);
    EXPECT_EQ(EditorOf(again, 0)->cbCMD->currentIndex(), c.cmd);
    EXPECT_EQ(EditorOf(again, 0)->leIDS->text(), c.ids);
  }
  EXPECT_EQ(
      [] {
        LaTrigRecord r = ResetBissC(100000000);
        BissC_Trigger page(&r, nullptr, 16, nullptr);
        BissC_TrigObjWidget* w = EditorOf(page, 0);
        w->cbCTS->setCurrentIndex(2);
        return w->cbCMD->count();
      }(),
      8)
      << "seven slave IDs and don't care";

  LaTrigRecord r = ResetBissC(100000000);
  {
    BissC_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    page.cbType->setCurrentIndex(1);  // CDS
    BissC_TrigObjWidget* w = EditorOf(page, 0);
    EXPECT_FALSE(w->gbCTS->isEnabled());
    EXPECT_FALSE(w->gbCommands->isEnabled());
    EXPECT_TRUE(w->gbDataHex->isEnabled());
    w->leIDL->setText("3Ch");
    w->cbDataSize->setCurrentIndex(3);
    EXPECT_TRUE(w->edData[2]->isEnabled());
    EXPECT_FALSE(w->edData[3]->isEnabled());
    w->edData[0]->setText("11h");
    w->edData[1]->setText("");
    w->edData[2]->setText("1XXXh");
    EXPECT_FALSE(page.bnOK->isEnabled()) << "an invalid pattern blocks OK";
    w->edData[2]->setText("1Xh");
    w->edData[4]->setText("77h");
    w->spBypass->setValue(10);
    EXPECT_FALSE(w->spBypass->isEnabled());
    EXPECT_TRUE(page.bnOK->isEnabled());
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  const uint8_t* b = Block(r, 0);
  EXPECT_EQ(r.bytes[L::kDataType], 1);
  EXPECT_EQ(LeBytes::Get16(b + 3), 0) << "CDS compares no control fields";
  EXPECT_EQ(b[5], 0x3C);
  EXPECT_EQ(b[6], 0xFF);
  EXPECT_EQ(b[7], 0) << "bypass off sends no count";
  EXPECT_EQ(b[8], 3);
  const uint8_t values[4] = {0x11, 0x00, 0x10, 0x00};
  const uint8_t masks[4] = {0xFF, 0x00, 0xF0, 0x00};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(b[9 + j], values[j]) << j;
    EXPECT_EQ(b[17 + j], masks[j]) << j;
  }
}

TEST(BissCTriggerPage, PageKitInvariants) {
  ProtocolPageKit kit{
      "BiSS-C",
      BissC_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new BissC_Trigger(r, nullptr, channels, parent);
      },
      2,
      {{L::kImageOptions, L::kSentBegin, L::kSentOptions},
       {L::kImageConditions, L::kConditions, L::kConditionCount * L::kConditionSize}},
      {{0, 8}, {24, 28}, {48, 113}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<BissC_Trigger*>(p);
        BissC_TrigObjWidget* w = EditorOf(*page, 0);
        w->cbCTS->setCurrentIndex(2);
        w->cbCMD->setCurrentIndex(2);
        w->leIDS->setText("1Xh");
        w->cbByPass->setChecked(true);
        w->spBypass->setValue(4);
        page->ckCRC4Err->setChecked(true);
        page->leBitLength->setText("26");
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}
