#include "trigger/record/WidthTriggerBlock.h"

#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/PageSettingsName.h"

namespace {

void ReadLevel0(const LaTrigBlock& block, ChannelMask128& value, ChannelMask128& enable) {
  value.word[0] = LeBytes::Get64(block.bytes + LaTrigBlock::LevelValueMask);
  value.word[1] = LeBytes::Get64(block.bytes + LaTrigBlock::LevelValueMask + 8);
  enable.word[0] = LeBytes::Get64(block.bytes + LaTrigBlock::LevelEnableMask);
  enable.word[1] = LeBytes::Get64(block.bytes + LaTrigBlock::LevelEnableMask + 8);
}

void PutPattern(LaTrigBlock& block, int level, const ChannelMask128& value, const ChannelMask128& enable) {
  const int at = LaTrigBlock::kMaskEntrySize * level;
  LeBytes::Put64(block.bytes + LaTrigBlock::LevelValueMask + at, value.word[0]);
  LeBytes::Put64(block.bytes + LaTrigBlock::LevelValueMask + at + 8, value.word[1]);
  LeBytes::Put64(block.bytes + LaTrigBlock::LevelEnableMask + at, enable.word[0]);
  LeBytes::Put64(block.bytes + LaTrigBlock::LevelEnableMask + at + 8, enable.word[1]);
}

uint64_t Samples(uint64_t ns, uint64_t psPerSample, bool round) {
  const unsigned __int128 ps = (unsigned __int128)ns * 1000u;
  const unsigned __int128 n = round ? (ps + psPerSample / 2) / psPerSample : ps / psPerSample;
  return n > ~uint64_t(0) ? ~uint64_t(0) : uint64_t(n);
}

struct Chain {
  int closing = 0;      // F
  int64_t pattern = 0;  // P
  int64_t extra = 0;    // V
  int levels = -1;      // L, -1 when there is no chain
};

Chain PlanChain(uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition) {
  const uint64_t period = WidthTrigger::PsPerSample(sampleRate);
  const uint64_t s1 = Samples(t1Ns, period, true);
  const uint64_t s2 = Samples(t2Ns, period, true);
  Chain c;
  // Counts beyond the block are refused below; keep them in range here.
  const int64_t S1 = int64_t(std::min<uint64_t>(s1, 1000));
  const int64_t S2 = int64_t(std::min<uint64_t>(s2, 1000));
  switch (condition) {
    case WidthTrigger::Equal:
      c.closing = 1, c.pattern = S1, c.extra = 0;
      break;
    case WidthTrigger::Greater:
      c.closing = 0, c.pattern = S1, c.extra = 0;
      break;
    case WidthTrigger::AtMost:
      c.closing = 1, c.pattern = 1, c.extra = S1 - 1;
      break;
    case WidthTrigger::Within:
      c.closing = 1, c.pattern = S1, c.extra = S2 - S1;
      break;
    default:
      return c;
  }
  // A negative extra count (no samples, or T2 below T1) has no chain.
  if (c.extra < 0) return c;
  const int64_t levels = c.closing + 1 + c.extra + c.pattern;
  if (levels > LaTrigBlock::kLevels) return c;
  c.levels = int(levels);
  return c;
}

}  // namespace

namespace WidthTrigger {

int TimerCode(int condition) {
  static const int kCodes[kConditionCount] = {2, 3, 1, 0, 2, 3};
  return (condition >= 0 && condition < kConditionCount) ? kCodes[condition] : 2;
}

uint64_t PsPerSample(uint64_t sampleRate) {
  if (sampleRate == 0 || sampleRate > 1000000000000ull) return 1;
  return 1000000000000ull / sampleRate;
}

int ChainLevels(uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition) {
  return PlanChain(t1Ns, t2Ns, sampleRate, condition).levels;
}

}  // namespace WidthTrigger

bool BuildWidthTimerBlock(LaTrigBlock* block, ChannelMask128& valueMask, ChannelMask128& enableMask,
                          uint64_t timeANs, uint64_t timeBNs, uint64_t sampleRate, int code, bool readBack) {
  if (!block) return false;
  const uint64_t period = WidthTrigger::PsPerSample(sampleRate);
  const uint64_t n1 = Samples(timeANs, period, false);
  const uint64_t n2 = Samples(timeBNs, period, false);
  if (n1 > WidthTrigger::kMaxCount || n2 > WidthTrigger::kMaxCount) return false;
  if (readBack) ReadLevel0(*block, valueMask, enableMask);
  block->Reset();
  block->setControlWord((uint64_t(code & 3) << 61) | n1);
  LeBytes::Put64(block->bytes + LaTrigBlock::kSecondCountOffset, n2);
  block->setWord16(LaTrigBlock::kGroupBitsOffset, 1);
  block->setLevelWord(0, 1);
  PutPattern(*block, 0, valueMask, enableMask);
  return true;
}

bool BuildWidthLevelChain(LaTrigBlock* block, ChannelMask128& valueMask, ChannelMask128& enableMask,
                          uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition, bool readBack) {
  if (!block) return false;
  const Chain c = PlanChain(t1Ns, t2Ns, sampleRate, condition);
  if (c.levels < 1) return false;
  if (readBack) ReadLevel0(*block, valueMask, enableMask);
  const int last = c.levels - 1;
  block->Reset();
  block->setWord16(LaTrigBlock::kGroupBitsOffset, 1);
  uint16_t chain = 0;
  for (int i = 0; i < c.levels; ++i) {
    block->setLevelWord(i, uint16_t(1u << i));
    const bool closing = i == last && c.closing == 1;
    if (i <= c.pattern || closing) PutPattern(*block, i, valueMask, enableMask);
    if (i == 0 || closing) chain |= uint16_t(1u << i);
  }
  block->setWord16(LaTrigBlock::kChainOffset, chain);
  block->setWord16(LaTrigBlock::kFinalLevelOffset, uint16_t(1u << last));
  return true;
}

bool EncodeWidthCondition(LaTrigBlock* block, ChannelMask128& valueMask, ChannelMask128& enableMask,
                          uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition, bool readBack) {
  using namespace WidthTrigger;
  const uint64_t t = UsesSecondTime(condition) ? t2Ns : t1Ns;
  if (sampleRate > kChainMinRate && condition != NotEqual && condition != Outside && t1Ns <= kChainMaxNs &&
      t <= kChainMaxNs && ChainLevels(t1Ns, t2Ns, sampleRate, condition) > 0)
    return BuildWidthLevelChain(block, valueMask, enableMask, t1Ns, t2Ns, sampleRate, condition, readBack);
  return BuildWidthTimerBlock(block, valueMask, enableMask, t1Ns, t, sampleRate, TimerCode(condition),
                              readBack);
}

WidthSettings WidthSettings::Read(const uint8_t* area) {
  using namespace WidthTrigger;
  WidthSettings s;
  s.value = LeBytes::Get64(area + kSettingsValue);
  s.t1Ns = LeBytes::Get64(area + kSettingsT1);
  s.t2Ns = LeBytes::Get64(area + kSettingsT2);
  s.unit1 = int32_t(LeBytes::Get32(area + kSettingsUnit1));
  s.unit2 = int32_t(LeBytes::Get32(area + kSettingsUnit2));
  s.condition = int32_t(LeBytes::Get32(area + kSettingsCondition));
  s.labelName = PageSettingsName::Read(area + kSettingsName, kSettingsNameSize);
  return s;
}

void WidthSettings::Write(uint8_t* area) const {
  using namespace WidthTrigger;
  LeBytes::Put64(area + kSettingsValue, value);
  LeBytes::Put64(area + kSettingsT1, t1Ns);
  LeBytes::Put64(area + kSettingsT2, t2Ns);
  LeBytes::Put32(area + kSettingsUnit1, uint32_t(unit1));
  LeBytes::Put32(area + kSettingsUnit2, uint32_t(unit2));
  LeBytes::Put32(area + kSettingsCondition, uint32_t(condition));
  PageSettingsName::Write(area + kSettingsName, kSettingsNameSize, labelName);
}

bool RefreshWidthBlock(LaTrigBlock* block, const uint8_t* settingsArea, uint64_t sampleRate) {
  if (!block || !settingsArea) return false;
  const WidthSettings s = WidthSettings::Read(settingsArea);
  if (s.condition < 0 || s.condition >= WidthTrigger::kConditionCount) return false;
  const uint64_t t2 = WidthTrigger::UsesSecondTime(s.condition) ? s.t2Ns : s.t1Ns;
  ChannelMask128 value;
  ChannelMask128 enable;
  return EncodeWidthCondition(block, value, enable, s.t1Ns, t2, sampleRate, s.condition, true);
}
