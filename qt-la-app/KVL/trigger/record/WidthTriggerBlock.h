#pragma once
// The two encodings of a pulse-width condition into the level-trigger
// block: a timer with two 36-bit sample counts in the block header, or, for
// pulses of a few samples at high rates, a chain of levels of the level
// engine. The width page encodes on OK; the capture controller re-encodes
// the stored block for a new sample rate without showing the page.
#include <QString>
#include <cstdint>

#include "trigger/record/ChannelMask128.h"

struct LaTrigBlock;

namespace WidthTrigger {

// Conditions, the index of the page's condition list.
enum Condition { Equal = 0, NotEqual = 1, Greater = 2, AtMost = 3, Within = 4, Outside = 5 };
constexpr int kConditionCount = 6;
constexpr uint64_t kMaxCount = 0xFFFFFFFFFull;  // 36 bits
// Times taken while editing run up to 100 s.
constexpr uint64_t kMaxEditNs = 100000000000ull;
// The chain is tried only above this rate and for times of at most 5 ns.
constexpr uint64_t kChainMinRate = 300000000ull;
constexpr uint64_t kChainMaxNs = 5;

// Page settings area (record offset 112) of the width page.
constexpr int kSettingsValue = 0;
constexpr int kSettingsT1 = 8;
constexpr int kSettingsT2 = 16;
constexpr int kSettingsUnit1 = 24;
constexpr int kSettingsUnit2 = 28;
constexpr int kSettingsCondition = 32;
constexpr int kSettingsName = 36;
constexpr int kSettingsNameSize = 32;
constexpr int kSettingsSize = 68;

// Timer code of a condition (0 at most, 1 more than, 2 within, 3 outside).
int TimerCode(int condition);
// Whether the condition compares against the range T1..T2.
inline bool UsesSecondTime(int condition) { return condition == Within || condition == Outside; }
// Picoseconds per sample; a rate of 0 or above 1e12 Hz counts as 1 ps.
uint64_t PsPerSample(uint64_t sampleRate);
// Number of levels the chain needs, or -1 when the condition has no chain
// or the chain would not fit the block's 16 levels.
int ChainLevels(uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition);

}  // namespace WidthTrigger

// Timer encoding; false (block untouched) when a count exceeds 36 bits.
// With readBack the masks are first taken from level 0 of the block.
bool BuildWidthTimerBlock(LaTrigBlock* block, ChannelMask128& valueMask, ChannelMask128& enableMask,
                          uint64_t timeANs, uint64_t timeBNs, uint64_t sampleRate, int code, bool readBack);
// Level-chain encoding; false (block untouched) when the chain does not fit.
bool BuildWidthLevelChain(LaTrigBlock* block, ChannelMask128& valueMask, ChannelMask128& enableMask,
                          uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition, bool readBack);
// Picks the encoding as the page's OK does: the chain above 300 MHz for
// conditions other than "Time !=" and the outside range when both times are
// at most 5 ns and the chain fits, else the timer.
bool EncodeWidthCondition(LaTrigBlock* block, ChannelMask128& valueMask, ChannelMask128& enableMask,
                          uint64_t t1Ns, uint64_t t2Ns, uint64_t sampleRate, int condition, bool readBack);

// The page settings of the width page.
struct WidthSettings {
  uint64_t value = 0;
  uint64_t t1Ns = 10000;
  uint64_t t2Ns = 20000;
  int32_t unit1 = 2;
  int32_t unit2 = 2;
  int32_t condition = 0;
  QString labelName;

  static WidthSettings Read(const uint8_t* area);
  // Writes the 68 bytes of the page; the rest of the area is not touched.
  void Write(uint8_t* area) const;
};

// Re-encodes a stored width block for a sample rate: the pattern from level
// 0 of the block, condition and times from the stored settings. False when
// the settings hold no valid condition or the encoding does not fit; the
// block then stays as it was.
bool RefreshWidthBlock(LaTrigBlock* block, const uint8_t* settingsArea, uint64_t sampleRate);
