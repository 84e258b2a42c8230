// The 10BASE-T1S trigger: the model's event bytes and condition blocks, one
// tick rule for the reference positions at every rate, the frame condition
// editor, the page, the single-condition dialog, the page kit's invariants,
// and frames checked against tshark.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

#include "ProtocolPageKit.h"
#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/pattern/BitPattern.h"
#include "trigger/xbaset1s/XBaseT1SLayout.h"
#include "trigger/xbaset1s/XBaseT1S_ClauseStruct.h"
#include "trigger/xbaset1s/XBaseT1S_SingleTrigDlg.h"
#include "trigger/xbaset1s/XBaseT1S_TrigObj.h"
#include "trigger/xbaset1s/XBaseT1S_TrigObjWidget.h"
#include "trigger/xbaset1s/XBaseT1S_Trigger.h"
#include "widgets/ZqSpinBox.h"

namespace L = XBaseT1SLayout;

namespace {

LaTrigRecord ResetT1S(uint64_t rate, int port = 0) {
  LaTrigRecord r;
  r.Clear();
  r.setSampleRate(rate);
  XBaseT1S_Trigger(&r, nullptr, 0, nullptr).ResetRecord(&r, port);
  r.setSampleRate(rate);
  return r;
}

XBaseT1S_TrigObjWidget* EditorOf(XBaseT1S_Trigger& page, int i) {
  return page.Model()->Condition(i)->Editor();
}

const uint8_t* Block(const LaTrigRecord& r, int i) {
  return r.bytes + L::kConditions + L::kConditionSize * i;
}

}  // namespace

TEST(XBaseT1STriggerModel, EventBytesFromTheFlags) {
  using M = XBaseT1S_ClauseStruct;
  struct Case {
    const char* what;
    std::vector<int> flags;
    uint8_t events, delimiters, errors;
  } cases[] = {
      {"all fourteen", {}, 0x1F, 0x1F, 0x0F},
      {"Preamble Error alone", {M::PreambleError}, 0, 0, 0x08},
      {"Symbol Error(NIT) alone", {M::SymbolError}, 0, 0, 0x04},
      {"BEACON and ESD ERR", {M::Beacon, M::EsdErr}, 0x01, 0x01, 0},
      {"Start of frame and ESD OK", {M::StartOfFrame, M::EsdOk}, 0x10, 0x10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaTrigRecord r = ResetT1S(100000000);
    r.bytes[L::kEvents] = 0xE0;  // bits the bus does not own stay
    M m(&r);
    m.Convert(false);
    for (int f = 0; f < M::kFlagCount; ++f) m.flags[f] = c.flags.empty() ? 1 : 0;
    for (int f : c.flags) m.flags[f] = 1;
    m.Convert(true);
    EXPECT_EQ(m.record().bytes[L::kEvents], 0xE0 | c.events);
    EXPECT_EQ(m.record().bytes[L::kDelimiters], c.delimiters);
    EXPECT_EQ(m.record().bytes[L::kErrors], c.errors);
    M back(&m.record());
    back.Convert(false);
    for (int f = 0; f < M::kFlagCount; ++f) EXPECT_EQ(back.flags[f], m.flags[f]) << f;
  }
}

TEST(XBaseT1STriggerModel, ConditionBlocksAndChannels) {
  LaTrigRecord r = ResetT1S(100000000);
  r.bytes[L::kEnabledConditions] = 0x01;
  XBaseT1S_ClauseStruct m(&r);
  m.Convert(false);
  XBaseT1S_TrigObj* c0 = m.Condition(0);
  XBaseT1S_TrigObj* c3 = m.Condition(3);
  // Editors store their own texts on encode; these conditions are set by hand.
  c0->Editor()->cbDataType->setCurrentIndex(0);
  c0->Editor()->cbOffset->setChecked(true);
  c0->Editor()->spOfs->setValue(1499);
  const char* masks[8] = {"FFh", "XXh", "XXXX0000b", "XXh", "XXh", "XXh", "XXh", "0XXXXXXXb"};
  for (int k = 0; k < 8; ++k) c0->Editor()->Input_D[k]->setText(masks[k]);
  c3->Editor()->cbDataType->setCurrentIndex(1);
  c3->setEnabled(true);
  m.Convert(true);
  const uint8_t* b0 = Block(m.record(), 0);
  EXPECT_EQ(b0[L::kBlockOffsetLow], 0xDB);
  EXPECT_EQ(b0[L::kBlockOffsetHigh], 0x85);
  EXPECT_EQ(b0[L::kBlockDataCount] & 0x0F, 3) << "masks FF, 0, 0F, 0, 0, 0, 0, 80";
  EXPECT_EQ(b0[L::kBlockDataMask + 2], 0x0F);
  EXPECT_EQ(b0[L::kBlockDataMask + 7], 0x80);
  EXPECT_EQ(m.record().bytes[132], 1) << "condition 3 is IPv4";
  EXPECT_EQ(m.record().bytes[L::kEnabledConditions], 0x09);
  EXPECT_EQ(Block(m.record(), 3)[L::kBlockOffsetLow], 12);
  EXPECT_EQ(Block(m.record(), 3)[L::kBlockOffsetHigh], 0x80);

  LeBytes::Put32(m.record().bytes + L::kChannel, 9);
  EXPECT_EQ(m.GetChannel(0), 9);
  EXPECT_EQ(m.GetChannel(1), -1);
  m.SetChannel(1, 5);
  EXPECT_EQ(m.GetChannel(0), 9);
  m.SetChannel(0, 5);
  EXPECT_EQ(LeBytes::Get32(m.record().bytes + L::kChannel), 5u);
}

TEST(XBaseT1STriggerModel, OneTickRuleAtEveryRate) {
  struct Case {
    uint64_t rate;
    uint8_t first, second, hundred, secondPlusOne;
  } cases[] = {
      {1000000000, 5, 15, 25, 16},
      {500000000, 5, 15, 25, 16},
      {250000000, 5, 15, 25, 16},
      {100000000, 2, 6, 10, 7},
      {50000000, 1, 3, 5, 4},
      {1, 0, 0, 0, 1},
      {0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    // The page's save.
    LaTrigRecord saved = ResetT1S(c.rate);
    {
      XBaseT1S_Trigger page(&saved, nullptr, 16, nullptr);
      page.sp1stPos->setValue(20);
      page.sp2ndPos->setValue(60);
      page.UpdateData(true);
    }
    // The defaulted records count the same way.
    LaTrigRecord reset = ResetT1S(c.rate);
    LaTrigRecord init;
    init.Clear();
    init.setSampleRate(c.rate);
    const int channels[] = {7};
    XBaseT1S_Trigger(&init, nullptr, 0, nullptr).InitRecordChannels(&init, channels, 1);
    for (const LaTrigRecord* r : {&saved, &reset, &init}) {
      EXPECT_EQ(r->bytes[L::kFirstPosition], c.first);
      EXPECT_EQ(r->bytes[L::kSecondPosition], c.second);
      EXPECT_EQ(r->bytes[L::k100ns], c.hundred);
      EXPECT_EQ(r->bytes[L::kSecondPlusOne], c.secondPlusOne);
    }
    EXPECT_EQ(saved.rateStamp(), c.rate);
    EXPECT_EQ(LeBytes::Get32(init.bytes + L::kChannel), 7u);
    EXPECT_EQ(init.bytes[L::kPort], 0);
    EXPECT_EQ(init.flags() & 1u, 1u);
  }
}

TEST(XBaseT1STriggerPage, ResetRecordAndDefaults) {
  LaTrigRecord r = ResetT1S(100000000, 1);
  EXPECT_EQ(r.bytes[L::kPort], 1);
  EXPECT_EQ(r.bytes[L::kPreamble], 0x61);
  EXPECT_EQ(r.flags() & 1u, 0u);
  EXPECT_EQ(r.kind(), 101);
  EXPECT_EQ(LeBytes::Get32(r.bytes + 48), 0x80000001u);
  EXPECT_EQ(r.bytes[60], 0xFF);
  EXPECT_EQ(r.clause()[3], 1);
  EXPECT_EQ(r.clause()[6], 2);
  r.bytes[L::kDelimiters] = 0x10;  // ESD OK
  r.bytes[L::kEvents] = 0x1F;
  XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
  EXPECT_EQ(page.ChannelBox()->value(), 0);
  EXPECT_EQ(page.spPreambleUpper->value(), 6);
  EXPECT_EQ(page.spPreambleLower->value(), 1);
  EXPECT_EQ(page.sp1stPos->value(), 20);
  EXPECT_EQ(page.sp2ndPos->value(), 60);
  EXPECT_EQ(page.ButtonsInUse(), 1);
  EXPECT_FALSE(page.ckStart->isChecked());
  EXPECT_FALSE(page.ckBeacon->isChecked());
  EXPECT_TRUE(page.ckESDOK->isChecked()) << "Default leaves ESD OK as the record has it";
  EXPECT_TRUE(page.IsMappingPort());
  EXPECT_TRUE(page.MappingPortNames().isEmpty());
  EXPECT_EQ(page.MappingChBegin(), 15);
  EXPECT_EQ(page.GetCmdLength(), 564);
  EXPECT_FALSE(page.ckSILENCE->isVisibleTo(&page));

  page.spPreambleUpper->setValue(8);
  page.spPreambleLower->setValue(5);
  page.spPreambleUpper->setValue(3);
  EXPECT_EQ(page.spPreambleLower->value(), 3);
  EXPECT_EQ(page.spPreambleLower->maximum(), 3);
  page.spPreambleUpper->setValue(9);
  EXPECT_EQ(page.spPreambleLower->value(), 3);
  EXPECT_EQ(page.spPreambleLower->maximum(), 9);
}

TEST(XBaseT1STriggerPage, PositionsSurviveSaveAndReopen) {
  struct Case {
    uint64_t rate;
    int first, second;
    int shownFirst, shownSecond;
  } cases[] = {
      {1000000000, 20, 60, 20, 60},
      {100000000, 25, 60, 20, 60},  // 2 ticks of 10 ns
      {100000000, 40, 80, 40, 80},
      {0, 30, 70, 20, 60},  // nothing to count in: the defaults again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    LaTrigRecord r = ResetT1S(c.rate);
    {
      XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
      page.show();
      page.sp1stPos->setValue(c.first);
      page.sp2ndPos->setValue(c.second);
      QTest::mouseClick(page.bnOK, Qt::LeftButton);
      EXPECT_EQ(page.result(), QDialog::Accepted);
    }
    XBaseT1S_Trigger again(&r, nullptr, 16, nullptr);
    EXPECT_EQ(again.sp1stPos->value(), c.shownFirst);
    EXPECT_EQ(again.sp2ndPos->value(), c.shownSecond);
  }
  // A record of InitRecordChannels below 250 MHz carries no saved rate.
  LaTrigRecord init;
  init.Clear();
  init.setSampleRate(100000000);
  const int channels[] = {3};
  XBaseT1S_Trigger(&init, nullptr, 0, nullptr).InitRecordChannels(&init, channels, 1);
  XBaseT1S_Trigger page(&init, nullptr, 16, nullptr);
  EXPECT_EQ(page.sp1stPos->value(), 20);
  EXPECT_EQ(page.sp2ndPos->value(), 60);
  EXPECT_EQ(page.ChannelBox()->value(), 3);
}

TEST(XBaseT1STriggerPage, UpdateBitTimingRecountsForTheCurrentRate) {
  LaTrigRecord r = ResetT1S(100000000);
  {
    XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
    page.sp1stPos->setValue(30);
    page.UpdateData(true);
  }
  EXPECT_EQ(r.bytes[L::kFirstPosition], 3);
  r.setSampleRate(1000000000);
  XBaseT1S_Trigger page(&r, nullptr, 0, nullptr);
  page.UpdateBitTiming(&r);
  EXPECT_EQ(r.bytes[L::kFirstPosition], 7);
  EXPECT_EQ(r.bytes[L::kSecondPosition], 15);
  EXPECT_EQ(r.bytes[L::k100ns], 25);
  EXPECT_EQ(r.bytes[L::kSecondPlusOne], 16);
  EXPECT_EQ(r.rateStamp(), 1000000000u);
  std::unique_ptr<uint8_t[]> image(page.BuildCmd());
  EXPECT_EQ(image[L::kImageOptions + 4], 7);
  // A reset record (no stamp) takes the page's defaults at the new rate.
  LaTrigRecord reset = ResetT1S(0);
  reset.setSampleRate(500000000);
  XBaseT1S_Trigger(&reset, nullptr, 0, nullptr).UpdateBitTiming(&reset);
  EXPECT_EQ(reset.bytes[L::kFirstPosition], 5);
  EXPECT_EQ(reset.bytes[L::kSecondPosition], 15);
}

TEST(XBaseT1STriggerPage, PortDefaultAndImage) {
  LaTrigRecord r = ResetT1S(200000000, 1);
  r.setFlags(1);  // a stored record on the device's port
  {
    XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    page.ckESDOK->setChecked(true);
    page.ckCRCError->setChecked(true);
    page.ChannelBox()->setValue(9);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(r.bytes[L::kPort], 1) << "the stored port survives OK";
  EXPECT_EQ(r.flags() & 1u, 1u);
  EXPECT_EQ(r.kind(), 100);
  {
    XBaseT1S_Trigger page(&r, nullptr, 0, nullptr);
    EXPECT_TRUE(page.IsMappingPort());
    const int length = page.GetCmdLength();
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    ASSERT_EQ(length, 564);
    EXPECT_EQ(image[8], MapTrigHwChannel(9, false, false));
    for (int i = 9; i < 48; ++i) EXPECT_EQ(image[i], 0) << i;
    EXPECT_EQ(std::memcmp(image.get() + 137, r.bytes + 333, 11), 0);
    EXPECT_EQ(std::memcmp(image.get() + 148, r.bytes + 344, 416), 0);
    EXPECT_EQ(page.UsedChannels(), QList<int>{9});
  }
  {
    XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    QTest::mouseClick(page.bnDefault, Qt::LeftButton);
    EXPECT_TRUE(page.ckESDOK->isChecked());
    EXPECT_FALSE(page.ckCRCError->isChecked());
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  EXPECT_EQ(r.bytes[L::kPort], 0) << "Default picks the LA port";
  EXPECT_EQ(r.bytes[L::kDelimiters] & 0x10, 0x10);
  EXPECT_EQ(r.bytes[L::kErrors], 0);
  // An invalid byte keeps OK disabled.
  XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
  page.show();
  EditorOf(page, 0)->in_DA[2]->setText("1G");
  EXPECT_FALSE(page.bnOK->isEnabled());
  EditorOf(page, 0)->in_DA[2]->setText("");
  EXPECT_TRUE(page.bnOK->isEnabled());
}

TEST(XBaseT1STriggerEditor, BytesTypesAndOffset) {
  XBaseT1S_TrigObj obj(0, 0);
  XBaseT1S_TrigObjWidget* w = obj.Editor();
  w->ResetEditor();
  for (QLineEdit* e : w->in_DA) EXPECT_EQ(e->text(), "XXh");
  for (QLineEdit* e : w->Input_D_IP) EXPECT_EQ(e->text(), "0");
  EXPECT_EQ(w->cbDataType->currentIndex(), 0);
  EXPECT_FALSE(w->cbOffset->isChecked());

  w->in_DA[0]->setText("1XXXXXX0b");
  w->in_DA[1]->setText("12h");
  w->in_DA[2]->setText("");
  w->in_DA[3]->setText("34h");
  w->SaveToObj();
  EXPECT_EQ(obj.daValue[0], 0x80);
  EXPECT_EQ(obj.daMask[0], 0x81);
  EXPECT_EQ(obj.daValue[2], 0);
  EXPECT_EQ(obj.daMask[2], 0) << "an empty edit is a don't-care byte";
  w->LoadFromObj();
  EXPECT_EQ(w->in_DA[0]->text(), "1XXXXXX0b");
  EXPECT_EQ(w->in_DA[1]->text(), "12h");

  // IPv4: the source address at payload offset 12.
  w->cbDataType->setCurrentIndex(1);
  EXPECT_FALSE(w->cbOffset->isEnabled());
  EXPECT_TRUE(w->gbIPv4->isVisibleTo(w));
  EXPECT_FALSE(w->gbRaw->isVisibleTo(w));
  const char* ip[4] = {"192", "168", "0", "1"};
  for (int m = 0; m < 4; ++m) w->Input_D_IP[m]->setText(ip[m]);
  for (int m = 4; m < 8; ++m) w->Input_D_IP[m]->setText("XXh");
  w->Input_D_IP[4]->setText("X5h");
  w->SaveToObj();
  EXPECT_EQ(obj.dataType, 1);
  EXPECT_EQ(obj.offsetEnabled, 1);
  EXPECT_EQ(obj.Offset(), 12);
  const uint8_t values[5] = {0xC0, 0xA8, 0x00, 0x01, 0x05};
  const uint8_t masks[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(obj.dataValue[m], values[m]) << m;
    EXPECT_EQ(obj.dataMask[m], masks[m]) << m;
  }
  w->LoadFromObj();
  EXPECT_EQ(w->Input_D_IP[0]->text(), "192");
  EXPECT_EQ(w->Input_D_IP[3]->text(), "1");
  EXPECT_EQ(w->Input_D_IP[4]->text(), "X5h") << "a half-defined byte stays hexadecimal";
  EXPECT_EQ(w->Input_D[4]->text(), "X5h");
  EXPECT_EQ(w->Input_D[0]->text(), "C0h");

  // Raw Data again: the Offset box comes back as it was.
  w->cbDataType->setCurrentIndex(0);
  w->cbOffset->setChecked(true);
  w->on_cbOffset_clicked(true);
  w->spOfs->setValue(100);
  EXPECT_EQ(w->label_D[0]->text(), "Byte 101");
  EXPECT_EQ(w->label_D[7]->text(), "Byte 108");
  w->cbDataType->setCurrentIndex(1);
  w->cbDataType->setCurrentIndex(0);
  EXPECT_TRUE(w->cbOffset->isEnabled());
  EXPECT_TRUE(w->cbOffset->isChecked());
  EXPECT_EQ(w->spOfs->value(), 100);
  w->cbOffset->setChecked(false);
  w->on_cbOffset_clicked(false);
  EXPECT_EQ(w->label_D[0]->text(), "Byte 1");
  EXPECT_EQ(w->label_D[7]->text(), "Byte 8");
}

TEST(XBaseT1STriggerEditor, SetBitPatternFromValueMask) {
  struct Case {
    int bits;
    uint8_t value, mask;
    const char* pattern;
  } cases[] = {
      {8, 0xA5, 0xF0, "1010XXXX"}, {4, 0x05, 0x0F, "0101"}, {12, 0xA5, 0xF0, "XXXXXXXXXXXX"},
      {8, 0x80, 0x81, "1XXXXXX0"}, {1, 0x01, 0x01, "1"},    {8, 0xFF, 0x00, "XXXXXXXX"},
  };
  for (const Case& c : cases) {
    BitPattern p;
    std::memset(p.bits, '?', sizeof p.bits);
    p.bitCount = c.bits;
    EXPECT_TRUE(SetBitPatternFromValueMask(p, c.value, c.mask));
    EXPECT_EQ(std::string(p.bits, size_t(c.bits)), c.pattern);
    EXPECT_EQ(p.bitCount, c.bits);
  }
  BitPattern none;
  std::memset(none.bits, '?', sizeof none.bits);
  none.bitCount = 0;
  SetBitPatternFromValueMask(none, 0xFF, 0xFF);
  EXPECT_EQ(none.bits[0], '?');
}

TEST(XBaseT1SSingleTrigDlg, StoredOrDefaultConditions) {
  XBaseT1SCondBlock block = {};
  const uint8_t da[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  std::memcpy(block.bytes + L::kBlockDaValue, da, 6);
  std::memset(block.bytes + L::kBlockDaMask, 0xFF, 6);
  block.bytes[0] = 0x11;
  block.bytes[3] = 0x22;
  block.bytes[L::kBlockOffsetHigh] = 0x78;
  block.bytes[L::kBlockDataCount] = 0x97;
  block.bytes[L::kBlockDataMask] = 0xFF;
  XBaseT1SCondExt ext = {};
  {
    // Not stored yet: the defaults, whatever the block holds.
    XBaseT1S_SingleTrigDlg dlg(&block, &ext, nullptr);
    XBaseT1S_TrigObjWidget* w = dlg.Condition()->Editor();
    EXPECT_EQ(w->in_DA[0]->text(), "XXh");
    EXPECT_EQ(w->Input_D_IP[0]->text(), "0");
    EXPECT_TRUE(w->gbRaw->isVisibleTo(w));
    EXPECT_TRUE(w->gbIPv4->isVisibleTo(w));
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    for (int i = L::kBlockDaMask; i < L::kBlockDaMask + 6; ++i) EXPECT_EQ(dlg.resultBlock.bytes[i], 0);
    for (int i = L::kBlockDataMask; i < 52; ++i) EXPECT_EQ(dlg.resultBlock.bytes[i], 0);
    EXPECT_EQ(dlg.resultExt.bytes[XBaseT1SCondExt::kStored], 0);
  }
  ext.bytes[XBaseT1SCondExt::kStored] = 1;
  {
    XBaseT1S_SingleTrigDlg dlg(&block, &ext, nullptr);
    XBaseT1S_TrigObjWidget* w = dlg.Condition()->Editor();
    EXPECT_EQ(w->in_DA[0]->text(), "12h");
    EXPECT_EQ(w->in_DA[5]->text(), "BCh");
    QTest::mouseClick(dlg.bnOK, Qt::LeftButton);
    XBaseT1SCondBlock expected = block;
    std::memset(expected.bytes, 0, 5);
    expected.bytes[L::kBlockOffsetHigh] &= 0x87;
    expected.bytes[L::kBlockDataCount] = 1;
    EXPECT_EQ(std::memcmp(dlg.resultBlock.bytes, expected.bytes, 52), 0);
  }
  {
    // An invalid byte keeps OK disabled; Default and Cancel leave the results.
    XBaseT1S_SingleTrigDlg dlg(&block, &ext, nullptr);
    dlg.show();
    dlg.Condition()->Editor()->in_SA[0]->setText("1FFh");
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    QTest::mouseClick(dlg.bnDefault, Qt::LeftButton);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    QTest::mouseClick(dlg.bnCancel, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(dlg.resultBlock.bytes, block.bytes, 52), 0);
  }
  // Offset 12 stored with data type 0 opens as Raw Data with the offset.
  XBaseT1SCondBlock ofs = {};
  ofs.bytes[L::kBlockOffsetLow] = 12;
  ofs.bytes[L::kBlockOffsetHigh] = 0x80;
  XBaseT1S_SingleTrigDlg dlg(&ofs, &ext, nullptr);
  XBaseT1S_TrigObjWidget* w = dlg.Condition()->Editor();
  EXPECT_EQ(w->cbDataType->currentIndex(), 0);
  EXPECT_TRUE(w->cbOffset->isChecked());
  EXPECT_EQ(w->spOfs->value(), 12);
}

TEST(XBaseT1STriggerPage, PageKitInvariants) {
  ProtocolPageKit kit{
      "10BASE-T1S",
      XBaseT1S_Trigger::kKind,
      [](LaTrigRecord* r, int channels, QWidget* parent) {
        return new XBaseT1S_Trigger(r, nullptr, channels, parent);
      },
      1,
      {{L::kImageOptions, L::kSentBegin, L::kSentOptions},
       {L::kImageConditions, L::kConditions, L::kConditionCount * L::kConditionSize}},
      {{0, 8}, {24, 28}, {48, 112}, {129, 137}, {230, 240}, {240, L::kSentEnd}},
      [](VirtualClauseTrig_UI* p) {
        auto* page = static_cast<XBaseT1S_Trigger*>(p);
        XBaseT1S_TrigObjWidget* w = EditorOf(*page, 0);
        w->in_DA[0]->setText("02h");
        w->cbDataType->setCurrentIndex(1);
        w->Input_D_IP[0]->setText("10");
        page->ckSSD->setChecked(true);
        page->sp2ndPos->setValue(75);
      },
  };
  for (int64_t rate : ProtocolPageKit::Rates()) kit.ExpectInvariants(rate);
}

namespace {

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// An Ethernet II frame carrying an IPv4/UDP header and 30 bytes, with its FCS.
std::vector<uint8_t> Frame(const uint8_t (&da)[6], const uint8_t (&source)[4]) {
  std::vector<uint8_t> f(da, da + 6);
  const uint8_t sa[6] = {0x02, 0, 0, 0, 0, 0x01};
  f.insert(f.end(), sa, sa + 6);
  f.push_back(0x08);
  f.push_back(0x00);
  const size_t ip = f.size();
  const uint8_t header[20] = {0x45, 0, 0,         50,        0,         1,         0,   0,   64, 17,
                              0,    0, source[0], source[1], source[2], source[3], 192, 168, 0,  9};
  f.insert(f.end(), header, header + 20);
  uint32_t sum = 0;
  for (int k = 0; k < 20; k += 2) sum += uint32_t(f[ip + k] << 8 | f[ip + k + 1]);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  f[ip + 10] = uint8_t(~sum >> 8);
  f[ip + 11] = uint8_t(~sum);
  f.insert(f.end(), 30, 0);
  const uint32_t fcs = Crc32(f);
  for (int k = 0; k < 4; ++k) f.push_back(uint8_t(fcs >> (8 * k)));
  return f;
}

// What the analyzer compares: addresses, EtherType and the data bytes at
// the payload offset (from the byte after the EtherType).
bool Matches(const uint8_t* block, const std::vector<uint8_t>& f) {
  for (int i = 0; i < 6; ++i) {
    if ((f[size_t(i)] ^ block[L::kBlockDaValue + i]) & block[L::kBlockDaMask + i]) return false;
    if ((f[size_t(6 + i)] ^ block[L::kBlockSaValue + i]) & block[L::kBlockSaMask + i]) return false;
  }
  for (int i = 0; i < 2; ++i)
    if ((f[size_t(12 + i)] ^ block[L::kBlockEtValue + i]) & block[L::kBlockEtMask + i]) return false;
  const int offset = (block[L::kBlockOffsetHigh] & 0x80)
                         ? (block[L::kBlockOffsetHigh] & 7) * 256 + block[L::kBlockOffsetLow]
                         : 0;
  for (int m = 0; m < 8; ++m) {
    const size_t at = size_t(14 + offset + m);
    if (at >= f.size()) return block[L::kBlockDataMask + m] == 0;
    if ((f[at] ^ block[L::kBlockDataValue + m]) & block[L::kBlockDataMask + m]) return false;
  }
  return true;
}

}  // namespace

TEST(XBaseT1STriggerTshark, IPv4ConditionMatchesTheFrameTsharkReads) {
  const QString tshark = QStandardPaths::findExecutable("tshark");
  if (tshark.isEmpty()) GTEST_SKIP() << "tshark is not installed";
  LaTrigRecord r = ResetT1S(100000000);
  {
    XBaseT1S_Trigger page(&r, nullptr, 16, nullptr);
    page.show();
    XBaseT1S_TrigObjWidget* w = EditorOf(page, 0);
    w->in_DA[0]->setText("02h");
    w->cbDataType->setCurrentIndex(1);
    const char* ip[8] = {"192", "168", "0", "1", "XXh", "XXh", "XXh", "XXh"};
    for (int m = 0; m < 8; ++m) w->Input_D_IP[m]->setText(ip[m]);
    QTest::mouseClick(page.bnOK, Qt::LeftButton);
  }
  const uint8_t* block = Block(r, 0);
  const uint8_t da[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  const uint8_t other[6] = {0x12, 0x11, 0x22, 0x33, 0x44, 0x55};
  const uint8_t wanted[4] = {192, 168, 0, 1};
  const uint8_t near[4] = {192, 168, 0, 2};
  const uint8_t far[4] = {10, 0, 0, 1};
  const std::vector<std::vector<uint8_t>> frames = {Frame(da, far), Frame(da, wanted), Frame(da, near),
                                                    Frame(other, wanted)};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("t1s.pcap");
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    u32(0xA1B2C3D4u);
    u16(2);
    u16(4);
    u32(0);
    u32(0);
    u32(65535);
    u32(1);  // Ethernet
    for (const auto& f : frames) {
      u32(0);
      u32(0);
      u32(uint32_t(f.size()));
      u32(uint32_t(f.size()));
      out.write(reinterpret_cast<const char*>(f.data()), qint64(f.size()));
    }
  }
  QProcess p;
  p.start(tshark, {"-r", path, "-o", "eth.check_fcs:TRUE", "-T", "fields", "-e", "eth.dst", "-e", "ip.src",
                   "-e", "eth.fcs.status"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), int(frames.size())) << p.readAllStandardError().constData();
  int matched = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const QStringList fields = lines[int(i)].split('\t');
    ASSERT_EQ(fields.size(), 3) << lines[int(i)].toStdString();
    EXPECT_EQ(fields[2], "1") << "FCS of frame " << i;
    const bool tsharkSays = fields[1] == "192.168.0.1" && fields[0].startsWith("02:");
    EXPECT_EQ(Matches(block, frames[i]), tsharkSays) << "frame " << i << ": " << lines[int(i)].toStdString();
    matched += tsharkSays;
  }
  EXPECT_EQ(matched, 1);
  EXPECT_EQ(block[L::kBlockDaValue], 0x02) << "DA1 is the leftmost byte";
  EXPECT_EQ(block[L::kBlockDataValue], 0xC0);
}
