// Dispatch of the timeout, width, multi-level and setup/hold kinds: the
// image each sends, and how it follows a change of the sample rate.
#include <cstring>

#include "core/TriggerClockRate.h"
#include "device/capture/tests/CaptureFixture.h"
#include "trigger/record/LaTrigRecordTable.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/MultiTrigLayout.h"
#include "trigger/record/SetupHoldCmd.h"
#include "trigger/record/TimeoutCommand.h"
#include "trigger/record/WidthTriggerBlock.h"

namespace {

uint64_t Ticks(const QByteArray& image, int j) {
  uint64_t v = 0;
  for (int k = 5; k >= 0; --k) v = v << 8 | uchar(image[64 + 6 * j + k]);
  return v;
}

uint64_t Count1(const QByteArray& image) {
  return LeBytes::Get64(reinterpret_cast<const uint8_t*>(image.constData()) + 32) & 0xFFFFFFFFFull;
}

// A timeout page's OK: 10 us on channels 3..5, value 5h.
LevelTriggerEdit::Result AcceptTimeout(LevelTriggerEdit& edit) {
  TimeoutSettings s;
  s.timeNs = 10000;
  s.value = 5;
  s.labelName = QStringLiteral("BUS");
  s.Write(edit.record->pageSettings());
  ChannelMask128 value, enable;
  for (int c : {3, 4, 5}) enable.set(c, true);
  value.set(3, true);
  value.set(5, true);
  BuildTimeoutCommand(edit.block.bytes, value, enable, s.timeNs, TriggerClockRate(edit.sampleRate), false,
                      false);
  edit.triggerChannels = {3, 4, 5};
  return LevelTriggerEdit::Result::Accepted;
}

}  // namespace

TEST_F(CaptureFixture, TimeoutSends304BytesAndFollowsTheRate) {
  capture->setSampleRate(100000000);
  page.editor = AcceptTimeout;
  device.calls.clear();
  device.images.clear();
  capture->TriggerSettingFrom(6, true);
  ASSERT_EQ(device.CallsOf("paSendCmd(3,1,").size(), 1u);
  EXPECT_EQ(device.CallsOf("paSendCmd(3,1,")[0], "paSendCmd(3,1,304)");
  const QByteArray sent = device.images.back();
  EXPECT_EQ(uchar(sent[8]), 3);
  EXPECT_EQ(uchar(sent[54]), 0b101);
  EXPECT_EQ(Ticks(sent, 0), 1000u);
  EXPECT_EQ(capture->UsedChannels(), (QList<int>{3, 4, 5}));

  // The rate changes after the trigger was set: the next capture's image
  // has the ticks of the new trigger clock.
  capture->setSampleRate(1000000000);
  EXPECT_EQ(int(capture->TriggerCommandLength()), 304);
  for (int j = 0; j < 40; ++j) ASSERT_EQ(Ticks(capture->TriggerCommandImage(), j), 2500u);
  capture->RebuildTriggerBlock();
  EXPECT_EQ(Ticks(capture->TriggerCommandImage(), 39), 2500u);
  EXPECT_EQ(uchar(capture->TriggerCommandImage()[10]), 5);
  device.images.clear();
  capture->ResendTriggerBlock();
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(device.images.back().size(), 304);
  EXPECT_EQ(Ticks(device.images.back(), 0), 2500u);
}

TEST_F(CaptureFixture, WidthBlockIsReencodedForANewRate) {
  capture->setSampleRate(100000000);
  page.editor = [](LevelTriggerEdit& edit) {
    WidthSettings s;
    s.condition = WidthTrigger::Greater;
    s.t1Ns = 1000;
    s.Write(edit.record->pageSettings());
    ChannelMask128 value, enable;
    enable.set(2, true);
    EncodeWidthCondition(&edit.block, value, enable, 1000, 1000, edit.sampleRate, s.condition, false);
    return LevelTriggerEdit::Result::Accepted;
  };
  capture->TriggerSettingFrom(5, true);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(device.images.back().size(), 1180);
  EXPECT_EQ(Count1(device.images.back()), 100u);
  capture->setSampleRate(1000000000);
  capture->RebuildTriggerBlock();
  EXPECT_EQ(Count1(capture->TriggerCommandImage()), 1000u);
  EXPECT_TRUE(reinterpret_cast<const LaTrigBlock*>(capture->TriggerRecord().block())
                  ->maskBit(LaTrigBlock::LevelEnableMask, 0, 2));
}

TEST_F(CaptureFixture, MultiLevelSequenceBitFollowsTheRate) {
  capture->setSampleRate(1000000000);
  page.editor = [](LevelTriggerEdit& edit) {
    uint8_t* layout = edit.record->pageSettings();
    layout[MultiTrigLayout::kStored] = 1;
    layout[MultiTrigLayout::kKinds] = 1;
    layout[MultiTrigLayout::kSequenceCondition] = 1;
    layout[MultiTrigLayout::kSequenceChannel] = 5;
    edit.block.bytes[28] = 0x85;
    return LevelTriggerEdit::Result::Accepted;
  };
  capture->TriggerSettingFrom(3, true);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(uchar(device.images.back()[28]), 0x85);
  capture->setSampleRate(3000000000ull);
  EXPECT_EQ(uchar(capture->TriggerCommandImage()[28]), 0x05);
  capture->setSampleRate(1000000000);
  EXPECT_EQ(uchar(capture->TriggerCommandImage()[28]), 0x85);
  // Applied again (a page file, a cancelled kind) at a rate the sequence
  // clock cannot follow: sent without the sequence bit.
  capture->setSampleRate(3000000000ull);
  device.images.clear();
  capture->ApplyTriggerSetting(true);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(uchar(device.images.back()[28]), 0x05);
}

TEST_F(CaptureFixture, SetupHoldDialogCommandIsSent) {
  capture->setSampleRate(1000000000);
  page.simpleEditor = [](SimpleTriggerEdit& edit) {
    EXPECT_EQ(edit.kind, 42);
    EXPECT_EQ(edit.channelCount, 64);
    uint8_t* area = edit.record->pageSettings();
    area[SetupHoldCmd::kFlags] = SetupHoldCmd::kFlagStored | (SetupHoldCmd::kEdgeRising << 2);
    area[SetupHoldCmd::kMask] = 0x02;
    LeBytes::Put64(area + SetupHoldCmd::kSetupPs, 5000);
    edit.command = QByteArray(SetupHoldCmd::kSize, '\0');
    SetupHoldCmd::Build(*edit.record, edit.channelCount, reinterpret_cast<uint8_t*>(edit.command.data()));
    return LevelTriggerEdit::Result::Accepted;
  };
  device.images.clear();
  capture->TriggerSettingFrom(42, true);
  EXPECT_TRUE(page.questions.contains("Simple dialog"));
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 42);
  ASSERT_EQ(device.images.size(), 1u);
  EXPECT_EQ(device.images[0].size(), 116);
  EXPECT_EQ(uchar(device.images[0][52 + 2]), 0x85);
  EXPECT_TRUE(device.Has("paSetPassCnt(3,0)"));
  EXPECT_EQ(capture->TriggerRecordTable().at(42).bytes[LaTrigRecord::kPageSettingsOffset] & 1, 1);

  // Applied again without the dialog (a page file, a cancelled kind): the
  // same command from the stored record.
  const QByteArray first = device.images[0];
  device.images.clear();
  capture->ApplyTriggerSetting(true);
  ASSERT_EQ(device.images.size(), 1u);
  EXPECT_EQ(device.images[0], first);
  // At 500 MHz the 5000 ps window is 2 samples.
  capture->setSampleRate(500000000);
  capture->RebuildTriggerBlock();
  EXPECT_EQ(uchar(capture->TriggerCommandImage()[52 + 2]), 0x82);
}

TEST_F(CaptureFixture, CancelledSetupHoldRestoresTheOldKind) {
  page.simpleEditor = [](SimpleTriggerEdit&) { return LevelTriggerEdit::Result::Cancelled; };
  capture->TriggerSettingFrom(42, true);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
  ASSERT_FALSE(device.images.empty());
  EXPECT_EQ(device.images.back().size(), 1180);
}
