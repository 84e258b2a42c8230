// The widget-free encoders behind the timeout, width, multi-level and
// setup/hold triggers: what the pages build on OK and what the capture
// controller rebuilds without them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "core/TriggerClockRate.h"
#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/MultiTrigLayout.h"
#include "trigger/record/SetupHoldCmd.h"
#include "trigger/record/TimeoutCommand.h"
#include "trigger/record/TriggerTimeText.h"
#include "trigger/record/WidthTriggerBlock.h"

namespace {

uint64_t Ticks(const uint8_t* command, int j) {
  uint64_t v = 0;
  for (int k = 5; k >= 0; --k) v = v << 8 | command[64 + 6 * j + k];
  return v;
}

ChannelMask128 Mask(std::initializer_list<int> channels) {
  ChannelMask128 m;
  for (int c : channels) m.set(c, true);
  return m;
}

}  // namespace

TEST(TriggerTimeText, ReadsDecimalTextExactly) {
  using TriggerTimeText::Status;
  const struct {
    const char* text;
    int unit;
    Status status;
    uint64_t ns;
  } cases[] = {
      {"2.5", 3, Status::Ok, 2500000},    {"2.5", 4, Status::Ok, 2500000000ull},
      {"1.001", 2, Status::Ok, 1001},  // a binary fraction would give 1000
      {"10", 2, Status::Ok, 10000},       {" 400 ", 4, Status::Ok, 400000000000ull},
      {"0.0004", 2, Status::Ok, 0},                                 // below one ns
      {".5", 2, Status::Ok, 500},         {"7", 9, Status::Ok, 7},  // unknown unit counts as ns
      {"-0", 2, Status::Ok, 0},           {"-1", 2, Status::Negative, 0},
      {"-0.001", 2, Status::Negative, 0}, {"", 2, Status::Invalid, 0},
      {"1.2.3", 2, Status::Invalid, 0},   {"abc", 2, Status::Invalid, 0},
      {"-", 2, Status::Invalid, 0},       {"99999999999999999999", 4, Status::TooLarge, 0},
  };
  for (const auto& c : cases) {
    const TriggerTimeText::Parsed p = TriggerTimeText::Parse(QString::fromLatin1(c.text), c.unit);
    EXPECT_EQ(p.status, c.status) << c.text;
    if (c.status == Status::Ok) {
      EXPECT_EQ(p.ns, c.ns) << c.text;
    }
  }
  EXPECT_EQ(TriggerTimeText::Format(10000, 2), "10.000");
  EXPECT_EQ(TriggerTimeText::Format(1001, 2), "1.001");
  EXPECT_EQ(TriggerTimeText::Format(2500000000ull, 4), "2.500");
  EXPECT_EQ(TriggerTimeText::Format(300000000000ull, 4), "300.000");
}

TEST(TimeoutCommand, TicksFollowTheTriggerClock) {
  const struct {
    uint64_t rate;
    uint64_t ticks;
  } cases[] = {{1000000000ull, 2500}, {100000000ull, 1000}, {1200000000ull, 3000}};
  for (const auto& c : cases) {
    uint8_t command[TimeoutCommand::kSize];
    ASSERT_TRUE(
        BuildTimeoutCommand(command, Mask({0}), Mask({0}), 10000, TriggerClockRate(c.rate), false, false));
    for (int j = 0; j < 40; ++j) ASSERT_EQ(Ticks(command, j), c.ticks) << c.rate << " entry " << j;
  }
}

TEST(TimeoutCommand, BusChannelsValueAndFlags) {
  for (bool any : {false, true}) {
    uint8_t command[TimeoutCommand::kSize];
    std::memset(command, 0xEE, sizeof command);
    ASSERT_TRUE(BuildTimeoutCommand(command, Mask({3, 5}), Mask({3, 4, 5}), 10000, 100000000, any, false));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(command[i], 0);
    EXPECT_EQ(command[8], 3);
    EXPECT_EQ(command[9], 4);
    EXPECT_EQ(command[10], 5);
    for (int i = 11; i < 48; ++i) EXPECT_EQ(command[i], 0) << i;
    EXPECT_EQ(command[48], any ? 3 : 1);
    EXPECT_EQ(command[54], 0b101);
    EXPECT_EQ(command[59], 0b111);
    for (int i : {55, 56, 57, 58, 60, 61, 62, 63}) EXPECT_EQ(command[i], 0) << i;
  }
}

TEST(TimeoutCommand, ValuesAboveBit31AndHighChannelsKeepTheirBits) {
  ChannelMask128 enable;
  ChannelMask128 value;
  for (int i = 0; i < 40; ++i) {
    enable.set(80 + i, true);
    value.set(80 + i, i == 35);
  }
  uint8_t command[TimeoutCommand::kSize];
  ASSERT_TRUE(BuildTimeoutCommand(command, value, enable, 1000, 100000000, false, false));
  EXPECT_EQ(command[8], 80);
  EXPECT_EQ(command[47], 119);
  EXPECT_EQ(command[54 + 4], 0x08);  // bit 35
  EXPECT_EQ(command[59 + 4], 0xFF);
}

TEST(TimeoutCommand, RefusesWhatTheCommandCannotHold) {
  ChannelMask128 enable;
  for (int c = 0; c < 41; ++c) enable.set(c, true);
  uint8_t command[TimeoutCommand::kSize];
  std::memset(command, 0xEE, sizeof command);
  EXPECT_FALSE(BuildTimeoutCommand(command, ChannelMask128(), enable, 1000, 100000000, false, false));
  for (uint8_t b : command) ASSERT_EQ(b, 0xEE);  // nothing written
  // 2^48 ticks at 10 GHz would need a time no entry allows.
  EXPECT_FALSE(BuildTimeoutCommand(command, Mask({1}), Mask({1}), ~0ull / 2, 333000000, false, false));
  for (uint8_t b : command) ASSERT_EQ(b, 0xEE);
}

TEST(TimeoutCommand, RescaleKeepsChannelsAndFlags) {
  LaTrigRecord record;
  record.ResetDefault();
  TimeoutSettings settings;
  settings.timeNs = 10000;
  settings.labelName = QStringLiteral("DATA");
  settings.Write(record.pageSettings());
  uint8_t command[TimeoutCommand::kSize];
  ASSERT_TRUE(
      BuildTimeoutCommand(command, Mask({3}), Mask({3, 4}), 10000, TriggerClockRate(100000000), true, false));
  EXPECT_EQ(Ticks(command, 0), 1000u);
  uint8_t before[TimeoutCommand::kSize];
  std::memcpy(before, command, sizeof before);
  RescaleTimeoutTicks(command, 1000000000, &record);
  for (int j = 0; j < 40; ++j) EXPECT_EQ(Ticks(command, j), 2500u);
  EXPECT_EQ(0, std::memcmp(before, command, 64));
  RescaleTimeoutTicks(nullptr, 1000000000, &record);  // nothing happens
}

TEST(TimeoutCommand, SettingsRoundTripAndCutLongNames) {
  uint8_t area[128];
  std::memset(area, 0x5A, sizeof area);
  TimeoutSettings s;
  s.value = 0x123456789ull;
  s.timeNs = 2500000;
  s.unit = 3;
  s.any = true;
  s.labelName = QString(40, QChar(0x00E9));  // two UTF-8 bytes each
  s.Write(area);
  const TimeoutSettings r = TimeoutSettings::Read(area);
  EXPECT_EQ(r.value, s.value);
  EXPECT_EQ(r.timeNs, s.timeNs);
  EXPECT_EQ(r.unit, 3);
  EXPECT_TRUE(r.any);
  EXPECT_EQ(r.labelName, QString(15, QChar(0x00E9)));  // 30 bytes, no half character
  EXPECT_EQ(area[56], 0x5A);                           // beyond the page's 56 bytes
}

namespace {

struct WidthCase {
  const char* what;
  uint64_t rate;
  int condition;
  uint64_t t1, t2;
  bool chain;
  int levels;              // chain: L
  uint16_t word150;        // chain
  uint16_t word152;        // chain
  uint32_t patternLevels;  // chain: levels with the pattern, one bit each
  int code;                // timer
  uint64_t n1, n2;         // timer
};

class WidthEncoding : public ::testing::TestWithParam<WidthCase> {};

}  // namespace

TEST_P(WidthEncoding, EncodesTheCondition) {
  const WidthCase& c = GetParam();
  LaTrigBlock block;
  std::memset(block.bytes, 0xEE, sizeof block.bytes);
  ChannelMask128 value = Mask({2});
  ChannelMask128 enable = Mask({2, 3});
  ASSERT_TRUE(EncodeWidthCondition(&block, value, enable, c.t1, c.t2, c.rate, c.condition, false));
  const uint64_t control = block.controlWord();
  if (c.chain) {
    EXPECT_NE(control >> 63, 0u);
    for (int i = 0; i < c.levels; ++i) EXPECT_EQ(block.levelWord(i), 1u << i);
    EXPECT_EQ(block.word16(146), 1);
    EXPECT_EQ(block.word16(150), c.word150);
    EXPECT_EQ(block.word16(152), c.word152);
    for (int i = 0; i < 16; ++i) {
      const bool pattern = (c.patternLevels >> i) & 1u;
      EXPECT_EQ(block.maskBit(LaTrigBlock::LevelEnableMask, i, 3), pattern) << "level " << i;
      EXPECT_EQ(block.maskBit(LaTrigBlock::LevelValueMask, i, 2), pattern) << "level " << i;
    }
  } else {
    EXPECT_EQ(control >> 63, 0u);
    EXPECT_EQ(int((control >> 61) & 3), c.code);
    EXPECT_EQ(control & 0xFFFFFFFFFull, c.n1);
    EXPECT_EQ((control >> 36) & 0x1FFFFFFull, 0u);
    EXPECT_EQ(LeBytes::Get64(block.bytes + 40), c.n2);
    EXPECT_EQ(block.word16(48), 1);
    EXPECT_EQ(block.word16(146), 1);
    EXPECT_TRUE(block.maskBit(LaTrigBlock::LevelEnableMask, 0, 2));
    EXPECT_TRUE(block.maskBit(LaTrigBlock::LevelValueMask, 0, 2));
    EXPECT_FALSE(block.maskBit(LaTrigBlock::LevelValueMask, 0, 3));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidthEncoding,
    ::testing::Values(
        WidthCase{"100MHz Time > 1us", 100000000, 2, 1000, 1000, false, 0, 0, 0, 0, 1, 100, 100},
        WidthCase{"1GHz range 10us..20us", 1000000000, 4, 10000, 20000, false, 0, 0, 0, 0, 2, 10000, 20000},
        WidthCase{"1GHz Time = 5ns", 1000000000, 0, 5, 5, true, 7, 64, 65, 0x7F, 0, 0, 0},
        WidthCase{"1GHz Time > 3ns", 1000000000, 2, 3, 3, true, 4, 8, 1, 0xF, 0, 0, 0},
        WidthCase{"1GHz Time <= 4ns", 1000000000, 3, 4, 4, true, 6, 32, 33, 0x23, 0, 0, 0},
        WidthCase{"1GHz Time != 5ns", 1000000000, 1, 5, 5, false, 0, 0, 0, 0, 3, 5, 5},
        WidthCase{"200MHz Time = 5ns", 200000000, 0, 5, 5, false, 0, 0, 0, 0, 2, 1, 1},
        // The chain would need 17 levels: the timer instead.
        WidthCase{"3GHz Time = 5ns", 3000000000ull, 0, 5, 5, false, 0, 0, 0, 0, 2, 15, 15},
        // No sample at all: the chain's extra count would be negative.
        WidthCase{"1GHz Time <= 0ns", 1000000000, 3, 0, 0, false, 0, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<WidthCase>& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(WidthEncoding, CountsBeyond36BitsLeaveTheBlock) {
  LaTrigBlock block;
  std::memset(block.bytes, 0xEE, sizeof block.bytes);
  ChannelMask128 value;
  ChannelMask128 enable = Mask({1});
  EXPECT_FALSE(
      BuildWidthTimerBlock(&block, value, enable, 100000000000ull, 100000000000ull, 1000000000, 1, false));
  for (uint8_t b : block.bytes) ASSERT_EQ(b, 0xEE);
  EXPECT_EQ(WidthTrigger::ChainLevels(5, 5, 3000000000ull, 0), -1);
  EXPECT_EQ(WidthTrigger::ChainLevels(5, 4, 1000000000, 4), -1);  // T2 below T1
  EXPECT_EQ(WidthTrigger::ChainLevels(5, 5, 0, 0), -1);           // rate 0 is 1 ps a sample
}

TEST(WidthEncoding, RefreshFollowsTheRateAndKeepsThePattern) {
  LaTrigRecord record;
  record.ResetDefault();
  WidthSettings s;
  s.condition = 2;
  s.t1Ns = 1000;
  s.t2Ns = 20000;
  s.Write(record.pageSettings());
  auto* block = reinterpret_cast<LaTrigBlock*>(record.block());
  ChannelMask128 value = Mask({7});
  ChannelMask128 enable = Mask({7, 9});
  ASSERT_TRUE(EncodeWidthCondition(block, value, enable, 1000, 1000, 100000000, 2, false));
  EXPECT_EQ(block->controlWord() & 0xFFFFFFFFFull, 100u);
  ASSERT_TRUE(RefreshWidthBlock(block, record.pageSettings(), 1000000000));
  EXPECT_EQ(block->controlWord() & 0xFFFFFFFFFull, 1000u);
  EXPECT_EQ(LeBytes::Get64(block->bytes + 40), 1000u);
  EXPECT_TRUE(block->maskBit(LaTrigBlock::LevelValueMask, 0, 7));
  EXPECT_TRUE(block->maskBit(LaTrigBlock::LevelEnableMask, 0, 9));
  // A damaged condition leaves the block as it is.
  LeBytes::Put32(record.pageSettings() + WidthTrigger::kSettingsCondition, 77);
  const LaTrigBlock before = *block;
  EXPECT_FALSE(RefreshWidthBlock(block, record.pageSettings(), 100000000));
  EXPECT_EQ(0, std::memcmp(before.bytes, block->bytes, LaTrigBlock::kSize));
}

TEST(MultiTrigLayout, SequenceBitFollowsClockModeAndRate) {
  LaTrigRecord record;
  record.ResetDefault();
  record.pageSettings()[MultiTrigLayout::kSequenceCondition] = 1;
  const struct {
    int clockMode;
    uint64_t rate;
    uint8_t before, after;
  } cases[] = {
      {0, 1000000000, 0x05, 0x85}, {0, 3000000000ull, 0x85, 0x05}, {0, 2000000000, 0x85, 0x05},
      {1, 1000000000, 0x85, 0x05}, {0, 1999999999, 0x05, 0x85},
  };
  for (const auto& c : cases) {
    uint8_t block[LaTrigBlock::kSize] = {};
    block[28] = c.before;
    MultiTrigLayout::ApplySequenceMode(block, c.clockMode, c.rate, &record);
    EXPECT_EQ(block[28], c.after) << c.clockMode << " " << c.rate;
  }
  record.pageSettings()[MultiTrigLayout::kSequenceCondition] = 0;
  uint8_t block[LaTrigBlock::kSize] = {};
  block[28] = 0x85;
  MultiTrigLayout::ApplySequenceMode(block, 0, 1000000000, &record);
  EXPECT_EQ(block[28], 0x85);  // no sequence condition: unchanged
  MultiTrigLayout::ApplySequenceMode(nullptr, 0, 1000000000, &record);
}

TEST(MultiTrigLayout, DamagedLayoutsAreNotRebuilt) {
  uint8_t good[128] = {};
  good[0] = 1;
  good[1] = 1, good[2] = 3, good[3] = 1;
  good[17] = 0, good[18] = 1, good[19] = 2;
  EXPECT_TRUE(MultiTrigLayout::IsValid(good));
  const struct {
    int offset;
    uint8_t value;
  } damage[] = {{0, 0}, {18, 16}, {18, 0}, {1, 2}, {2, 7}, {4, 0}, {33, 4}, {34, 200}};
  for (const auto& d : damage) {
    uint8_t area[128];
    std::memcpy(area, good, sizeof area);
    area[d.offset] = d.value;
    if (d.offset == 4) area[5] = 1, area[21] = 5;  // an entry after a gap
    EXPECT_FALSE(MultiTrigLayout::IsValid(area)) << d.offset;
  }
}

TEST(SetupHoldCmd, CommandFromTheRecord) {
  LaTrigRecord record;
  record.ResetDefault();
  record.setSampleRate(1000000000);
  uint8_t* area = record.pageSettings();
  area[SetupHoldCmd::kFlags] = SetupHoldCmd::kFlagStored | (SetupHoldCmd::kEdgeEither << 2);
  area[SetupHoldCmd::kClockChannel] = 0;
  for (int c = 1; c <= 8; ++c) area[SetupHoldCmd::kMask + c / 8] |= uint8_t(1u << (c % 8));
  area[SetupHoldCmd::kMask + 4] = 0x01;  // channel 32: no place in the command
  LeBytes::Put64(area + SetupHoldCmd::kSetupPs, 5000);
  LeBytes::Put64(area + SetupHoldCmd::kHoldPs, 0);
  uint8_t command[SetupHoldCmd::kSize + 8];
  std::memset(command, 0xEE, sizeof command);
  SetupHoldCmd::Build(record, 64, command);
  EXPECT_EQ(LeBytes::Get32(command), 1u);
  EXPECT_EQ(command[48], 3);
  for (int i = 0; i < 32; ++i) {
    const bool on = i >= 1 && i <= 8;
    EXPECT_EQ(command[52 + 2 * i], on ? 0x85 : 0) << i;
    EXPECT_EQ(command[53 + 2 * i], 0) << i;
  }
  for (int i = SetupHoldCmd::kSize; i < int(sizeof command); ++i) EXPECT_EQ(command[i], 0xEE);

  // 200 samples stored: the window code saturates; rate 0 is 1 ps a sample.
  LeBytes::Put64(area + SetupHoldCmd::kHoldPs, 200000);
  SetupHoldCmd::Build(record, 64, command);
  EXPECT_EQ(command[53 + 2], 0xFF);
  record.setSampleRate(0);
  LeBytes::Put64(area + SetupHoldCmd::kSetupPs, 3);
  SetupHoldCmd::Build(record, 64, command);
  EXPECT_EQ(command[52 + 2], 0x83);
  area[SetupHoldCmd::kClockChannel] = 40;
  SetupHoldCmd::Build(record, 64, command);
  EXPECT_EQ(LeBytes::Get32(command), 0u);
}
