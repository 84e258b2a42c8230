#pragma once
// The 2288-byte trigger record of a logic-analyzer capture: a raw
// little-endian image that is copied by value, stored in page streams and
// waveform files and edited by the trigger pages. Header fields are read
// and written through the accessors; the views from byte 240 on (level
// block or clause plus protocol section) are addressed by offset.
#include <cstddef>
#include <cstdint>

#include "trigger/record/LeBytes.h"

struct LaTrigRecord {
  static constexpr int kSize = 2288;

  // Header offsets.
  static constexpr int kRecordSizeOffset = 0;
  static constexpr int kKindOffset = 2;
  static constexpr int kFlagsOffset = 4;
  static constexpr int kDelayOffset = 8;
  static constexpr int kPassCountOffset = 24;
  static constexpr int kTriggerTypeOffset = 28;
  static constexpr int kSampleRateOffset = 32;
  static constexpr int kTriggerPositionOffset = 40;
  static constexpr int kStateButtonsOffset = 48;
  static constexpr int kStateButtonCount = 16;
  static constexpr int kPageSettingsOffset = 112;
  static constexpr int kPageSettingsSize = 128;
  static constexpr int kResourceEnableOffset = 230;
  static constexpr int kRateStampOffset = 232;
  // Views of the bytes from 240 on.
  static constexpr int kBlockOffset = 240;
  static constexpr int kBlockSize = 1180;
  static constexpr int kClauseOffset = 240;
  static constexpr int kClauseSize = 88;
  static constexpr int kProtocolOffset = 328;
  static constexpr int kProtocolSize = kSize - kProtocolOffset;

  // Clause section offsets, relative to kClauseOffset.
  static constexpr int kClauseStartState = 3;
  static constexpr int kClauseStateEntries = 4;  // 8 entries of 7 bytes
  static constexpr int kStateEntrySize = 7;
  static constexpr int kClauseCounterStates = 60;  // 2 entries of 2 bytes
  static constexpr int kClauseCounterValues = 64;  // 2 x u32
  static constexpr int kClauseTimerValues = 72;    // 2 x u64

  // Defaulted records start with these four bytes: size 2288, kind 101.
  static constexpr uint32_t kDefaultHead = 0x006508F0u;
  static constexpr uint16_t kKindDefault = 101;
  static constexpr uint16_t kKindStored = 100;

  uint8_t bytes[kSize];

  void Clear();
  // Zeroes the record and writes the defaulted head (F0 08 65 00).
  void ResetDefault();

  uint16_t recordSize() const { return LeBytes::Get16(bytes + kRecordSizeOffset); }
  uint16_t kind() const { return LeBytes::Get16(bytes + kKindOffset); }
  void setKind(uint16_t v) { LeBytes::Put16(bytes + kKindOffset, v); }
  uint32_t flags() const { return LeBytes::Get32(bytes + kFlagsOffset); }
  void setFlags(uint32_t v) { LeBytes::Put32(bytes + kFlagsOffset, v); }
  uint64_t delay() const { return LeBytes::Get64(bytes + kDelayOffset); }
  void setDelay(uint64_t v) { LeBytes::Put64(bytes + kDelayOffset, v); }
  int32_t passCount() const { return int32_t(LeBytes::Get32(bytes + kPassCountOffset)); }
  void setPassCount(int32_t v) { LeBytes::Put32(bytes + kPassCountOffset, uint32_t(v)); }
  int32_t triggerType() const { return int32_t(LeBytes::Get32(bytes + kTriggerTypeOffset)); }
  void setTriggerType(int32_t v) { LeBytes::Put32(bytes + kTriggerTypeOffset, uint32_t(v)); }
  uint64_t sampleRate() const { return LeBytes::Get64(bytes + kSampleRateOffset); }
  void setSampleRate(uint64_t v) { LeBytes::Put64(bytes + kSampleRateOffset, v); }
  uint64_t triggerPosition() const { return LeBytes::Get64(bytes + kTriggerPositionOffset); }
  void setTriggerPosition(uint64_t v) { LeBytes::Put64(bytes + kTriggerPositionOffset, v); }
  int32_t stateButton(int i) const;
  void setStateButton(int i, int32_t v);
  uint8_t resourceEnable() const { return bytes[kResourceEnableOffset]; }
  void setResourceEnable(uint8_t v) { bytes[kResourceEnableOffset] = v; }
  uint64_t rateStamp() const { return LeBytes::Get64(bytes + kRateStampOffset); }
  void setRateStamp(uint64_t v) { LeBytes::Put64(bytes + kRateStampOffset, v); }

  // Clause section fields.
  uint8_t* clause() { return bytes + kClauseOffset; }
  const uint8_t* clause() const { return bytes + kClauseOffset; }
  uint8_t* stateEntry(int i) { return clause() + kClauseStateEntries + kStateEntrySize * i; }
  const uint8_t* stateEntry(int i) const { return clause() + kClauseStateEntries + kStateEntrySize * i; }
  uint8_t* counterStateEntry(int i) { return clause() + kClauseCounterStates + 2 * i; }
  const uint8_t* counterStateEntry(int i) const { return clause() + kClauseCounterStates + 2 * i; }
  uint32_t counterValue(int i) const { return LeBytes::Get32(clause() + kClauseCounterValues + 4 * i); }
  void setCounterValue(int i, uint32_t v) { LeBytes::Put32(clause() + kClauseCounterValues + 4 * i, v); }
  uint64_t timerValue(int i) const { return LeBytes::Get64(clause() + kClauseTimerValues + 8 * i); }
  void setTimerValue(int i, uint64_t v) { LeBytes::Put64(clause() + kClauseTimerValues + 8 * i, v); }

  uint8_t* block() { return bytes + kBlockOffset; }
  const uint8_t* block() const { return bytes + kBlockOffset; }
  uint8_t* pageSettings() { return bytes + kPageSettingsOffset; }
  uint8_t* protocol() { return bytes + kProtocolOffset; }
  const uint8_t* protocol() const { return bytes + kProtocolOffset; }
};

static_assert(sizeof(LaTrigRecord) == 2288, "LaTrigRecord is a 2288-byte image");
static_assert(offsetof(LaTrigRecord, bytes) == 0, "the record is its bytes");
static_assert(LaTrigRecord::kPageSettingsOffset + LaTrigRecord::kPageSettingsSize ==
                  LaTrigRecord::kBlockOffset,
              "page settings end where the block starts");
static_assert(LaTrigRecord::kClauseOffset + LaTrigRecord::kClauseSize == LaTrigRecord::kProtocolOffset,
              "protocol section follows the clause");
static_assert(LaTrigRecord::kClauseStateEntries + 8 * LaTrigRecord::kStateEntrySize ==
                  LaTrigRecord::kClauseCounterStates,
              "counter states follow the eight state entries");
static_assert(LaTrigRecord::kClauseTimerValues + 16 == LaTrigRecord::kClauseSize, "timers end the clause");
static_assert(LaTrigRecord::kBlockOffset + LaTrigRecord::kBlockSize <= LaTrigRecord::kSize, "block fits");
