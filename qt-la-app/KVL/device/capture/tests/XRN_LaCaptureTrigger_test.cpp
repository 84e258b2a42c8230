// Trigger dispatch: images per kind, POD-B channel moves and protocol
// trigger records.
#include <QSignalSpy>

#include <cstring>
#include <random>

#include "device/capture/tests/CaptureFixture.h"
#include "trigger/record/LaTrigRecordTable.h"
#include "trigger/record/LevelTriggerImage.h"

namespace {

struct KindCase {
  int kind;
  int imageLength;  // 0: nothing sent
  int triggerIn;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

class TriggerKindTest : public CaptureFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TriggerKindTest, AppliesItsImage) {
  const KindCase& c = GetParam();
  capture->TriggerRecord().setTriggerType(c.kind);
  capture->ApplyTriggerSetting(true);
  const std::vector<std::string> sends = device.CallsOf("paSendCmd(3,1,");
  if (c.imageLength == 0) {
    EXPECT_TRUE(sends.empty());
  } else {
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], "paSendCmd(3,1," + std::to_string(c.imageLength) + ")");
    EXPECT_EQ(device.images.back().size(), c.imageLength);
    EXPECT_EQ(int(capture->TriggerCommandLength()), c.imageLength);
  }
  if (c.triggerIn >= 0) {
    EXPECT_TRUE(device.Has("paSetTrigIn(3," + std::to_string(c.triggerIn) + ")"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerKindTest,
                         ::testing::Values(KindCase{0, 1180, 0}, KindCase{1, 1180, 0}, KindCase{2, 1180, 0},
                                           KindCase{3, 1180, 0}, KindCase{4, 0, -1}, KindCase{5, 1180, 0},
                                           KindCase{6, 304, 0}, KindCase{7, 1180, 1}));

TEST_F(CaptureFixture, ManualAndFreeRunImagesDifferInTheirStopWord) {
  capture->TriggerRecord().setTriggerType(1);
  capture->ApplyTriggerSetting(true);
  capture->TriggerRecord().setTriggerType(0);
  capture->ApplyTriggerSetting(true);
  ASSERT_EQ(device.images.size(), 2u);
  EXPECT_EQ(uchar(device.images[0][150]), 0);
  EXPECT_EQ(uchar(device.images[1][150]), 0xFF);
  for (int i = 0; i < 16; ++i) {
    const int word = uchar(device.images[1][48 + 2 * i]) | uchar(device.images[1][49 + 2 * i]) << 8;
    EXPECT_EQ(word, 1 << i);
  }
}

TEST_F(CaptureFixture, KindWithoutPageOnlyStoresItsRecord) {
  capture->on_TriggerSetting(19);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 19);
  EXPECT_TRUE(device.CallsOf("paSendCmd(3,1,").empty());
  EXPECT_TRUE(device.Has("paSetTrigIn(3,0)"));
}

TEST_F(CaptureFixture, PodBMappingMovesLevelMasksAndBack) {
  capture->TriggerRecord().setTriggerType(2);
  std::mt19937_64 random(5);
  uint8_t* image = capture->TriggerRecord().block();
  for (int table : {156, 412, 668, 924})
    for (int e = 0; e < 16; ++e) {
      const uint64_t m = random();
      std::memcpy(image + table + 16 * e, &m, 8);
    }
  std::vector<uint8_t> before(image, image + 1180);
  capture->on_AdjTriggerChannel(true, false);
  EXPECT_NE(std::vector<uint8_t>(image, image + 1180), before);
  capture->on_AdjTriggerChannel(false, true);
  EXPECT_EQ(std::vector<uint8_t>(image, image + 1180), before);
}

TEST_F(CaptureFixture, PodBMappingShiftsProtocolChannels) {
  capture->TriggerRecord().setTriggerType(17);
  capture->TriggerRecord().bytes[129] = 40;
  capture->TriggerRecord().bytes[168] = 10;
  capture->on_AdjTriggerChannel(true, false);
  EXPECT_EQ(capture->TriggerRecord().bytes[129], 8);
  EXPECT_EQ(capture->TriggerRecord().bytes[168], uint8_t(10 - 32));
  capture->on_AdjTriggerChannel(false, false);  // unchanged mapping: nothing
  EXPECT_EQ(capture->TriggerRecord().bytes[129], 8);
}

struct ProtocolCase {
  quint32 id;
  quint64 rate;
  int kind;
  quint64 expectedRate;
};

void PrintTo(const ProtocolCase& c, std::ostream* os) {
  *os << "protocol " << c.id << " at " << c.rate << " Hz";
}

class ProtocolRecordTest : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(ProtocolRecordTest, CarriesKindRateAndFlags) {
  const ProtocolCase& c = GetParam();
  LaTrigRecord record;
  std::memset(record.bytes, 0xEE, sizeof record.bytes);
  XRN_LaCapture::BuildProtocolTriggerRecord(&record, c.id, c.rate);
  EXPECT_EQ(record.triggerType(), c.kind);
  EXPECT_EQ(record.sampleRate(), c.expectedRate);
  EXPECT_EQ(record.flags(), 3u);
  EXPECT_EQ(record.bytes[2000], 0);
}

INSTANTIATE_TEST_SUITE_P(Ids, ProtocolRecordTest,
                         ::testing::Values(ProtocolCase{600, 100000000, 9, 100000000},
                                           ProtocolCase{1600, 100000000, 9, 100000000},
                                           ProtocolCase{330, 50000000, 0, 50000000},
                                           ProtocolCase{820, 0, 32, 200000000},
                                           ProtocolCase{0x021004E2, 1000000, 15, 1000000},
                                           ProtocolCase{12345, 1000000, 0, 1000000}));

TEST_F(CaptureFixture, ImportedJsonIsKeptWhenNoOneIsAsked) {
  capture->SetImportedTriggerJson("{}");
  EXPECT_TRUE(capture->ConfirmDiscardImportedTrigger(false));
  EXPECT_EQ(capture->ImportedTriggerJson(), QByteArray("{}"));
  EXPECT_TRUE(page.questions.isEmpty());
}

// A kind set by code (no widget behind the call) asks the page nothing.
TEST_F(CaptureFixture, KindSetByCodeAsksNoOne) {
  page.maximizeAnswer = true;
  page.editor = [](LevelTriggerEdit&) { return LevelTriggerEdit::Result::Cancelled; };
  for (int kind : {1, 2}) capture->on_TriggerSetting(kind);
  EXPECT_TRUE(page.questions.isEmpty());
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 2);
  EXPECT_EQ(capture->TriggerRecord().triggerPosition(), 50u);
}

}  // namespace

namespace {

TEST_F(CaptureFixture, ManualTriggerOffersTheLargestPreTrigger) {
  for (bool yes : {true, false}) {
    MakeCapture();
    page.questions.clear();
    page.maximizeAnswer = yes;
    capture->TriggerSettingFrom(1, true);
    EXPECT_EQ(page.questions, (QStringList{"Manual Trigger", "Level dialog"}));
    EXPECT_EQ(capture->TriggerRecord().triggerType(), 1);
    EXPECT_EQ(capture->TriggerRecord().triggerPosition(), yes ? 99u : 50u);
    ASSERT_FALSE(device.images.empty());
    EXPECT_EQ(uchar(device.images.back()[150]), 0);
  }
}

// The accepted dialog's block, pass count, delay and channels become the
// record's and its block is the image sent.
TEST_F(CaptureFixture, AcceptedLevelDialogSendsItsImage) {
  int channelsOffered = 0;
  page.editor = [&](LevelTriggerEdit& edit) {
    channelsOffered = edit.channelCount;
    EXPECT_EQ(edit.kind, 2);
    EXPECT_EQ(edit.record, &capture->TriggerRecord());
    edit.block.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 5, true);
    edit.passCount = 7;
    edit.triggerDelay = 1234;
    edit.triggerChannels = LevelTriggerImage::TriggerChannels(edit.block);
    return LevelTriggerEdit::Result::Accepted;
  };
  capture->TriggerSettingFrom(2, true);
  EXPECT_EQ(page.questions, QStringList{"Level dialog"});
  EXPECT_EQ(channelsOffered, page.DeviceChannels());
  const LaTrigRecord& record = capture->TriggerRecord();
  EXPECT_EQ(record.triggerType(), 2);
  EXPECT_EQ(record.passCount(), 7);
  EXPECT_EQ(record.delay(), 1234u);
  EXPECT_EQ(capture->UsedChannels(), QList<int>{5});
  EXPECT_EQ(device.CallsOf("paSendCmd(3,1,1180)").size(), 1u);
  EXPECT_TRUE(device.Has("paSetPassCnt(3,7)"));
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(device.images.back(), QByteArray(reinterpret_cast<const char*>(record.block()), 1180));
  EXPECT_EQ(capture->TriggerRecordTable().at(2).triggerType(), 2);
}

TEST_F(CaptureFixture, CancelledDialogOfANewKindRestoresTheOldKind) {
  page.editor = [](LevelTriggerEdit&) { return LevelTriggerEdit::Result::Cancelled; };
  capture->TriggerSettingFrom(2, true);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(uchar(device.images.back()[150]), 0xFF);  // the free-run image again
}

// With an imported trigger JSON active the person is asked before a new
// kind replaces it and again before the dialog's result does.
TEST_F(CaptureFixture, ImportedJsonIsDiscardedOnlyWhenThePersonAgrees) {
  struct Case {
    bool discard;
    QStringList questions;
    int kindAfter;
    QByteArray jsonAfter;
  };
  const Case cases[] = {
      {true, {"Trigger JSON", "Level dialog"}, 2, QByteArray()},
      {false, {"Trigger JSON"}, 0, "{}"},
  };
  for (const Case& c : cases) {
    MakeCapture();
    page.questions.clear();
    page.discardAnswer = c.discard;
    page.editor = [](LevelTriggerEdit&) { return LevelTriggerEdit::Result::Accepted; };
    capture->SetImportedTriggerJson("{}");
    capture->TriggerSettingFrom(2, true);
    EXPECT_EQ(page.questions, c.questions) << c.discard;
    EXPECT_EQ(capture->TriggerRecord().triggerType(), c.kindAfter) << c.discard;
    EXPECT_EQ(capture->ImportedTriggerJson(), c.jsonAfter) << c.discard;
  }
}

// Asked again after the dialog: refusing then keeps the record as it was.
TEST_F(CaptureFixture, RefusingToDiscardAfterTheDialogKeepsTheRecord) {
  capture->SetImportedTriggerJson("{}");
  page.discardAnswer = false;
  page.editor = [](LevelTriggerEdit& edit) {
    edit.passCount = 9;
    return LevelTriggerEdit::Result::Accepted;
  };
  capture->TriggerSettingFrom(0, true);  // the kind in force: no question before the dialog
  EXPECT_EQ(page.questions, (QStringList{"Level dialog", "Trigger JSON"}));
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
  EXPECT_NE(capture->TriggerRecord().passCount(), 9);
  EXPECT_EQ(capture->ImportedTriggerJson(), QByteArray("{}"));
}

}  // namespace
