#pragma once
// The records of a state-machine trigger as they are stored: the capture
// settings, the user's saved triggers and the built-in samples all hold the
// same flat little-endian image (header, resource block, states, branches,
// conditions). These structs are the decoded form; FromBytes/ToBytes are the
// only way between the two.
#include <QByteArray>
#include <QVector>
#include <cstdint>

namespace ClauseLayout {
constexpr int kHeaderSize = 16;
constexpr int kResourceBlockSize = 40;
constexpr int kFixedSize = kHeaderSize + kResourceBlockSize;  // 56
constexpr int kStateSize = 136;
constexpr int kBranchSize = 40;
constexpr int kConditionSize = 64;
constexpr int kDescriptionSize = 128;
constexpr int kSourceNameSize = 32;
constexpr int kResourceCount = 4;
}  // namespace ClauseLayout

// Next codes of a branch: 0..15 go to that state.
namespace ClauseNext {
constexpr int32_t kSetTriggered = 0x1000;
constexpr int32_t kGotoNext = 0x2000;
constexpr int32_t kAuto = 0x4000;
}  // namespace ClauseNext

// Action mask bits; resource k's timer/counter actions are shifted by 4k.
namespace ClauseAction {
constexpr int64_t kStartOrIncrease = 0x1;
constexpr int64_t kStopOrDecrease = 0x2;
constexpr int64_t kResetOrClear = 0x4;
constexpr int64_t kResumeStore = 0x10000;
constexpr int64_t kStopStore = 0x20000;
}  // namespace ClauseAction

// Source ids of a condition besides the signal index.
namespace ClauseSource {
constexpr int32_t kTimerCounter0 = 0x1000;
constexpr int32_t kAnything = 0x10000;
}  // namespace ClauseSource

enum ClauseCompare : int32_t {
  kCompareEqual = 0,
  kCompareNotEqual = 1,
  kCompareGreater = 2,
  kCompareLess = 3,
  kCompareEdge = 4
};

struct ClauseResourceBlock {
  uint64_t values[ClauseLayout::kResourceCount] = {0, 0, 0, 0};
  uint8_t flags = 0;  // bit k: timer; bit 4+k: ">" rather than "<="

  bool IsTimer(int k) const { return (flags >> k) & 1; }
  bool IsGreater(int k) const { return (flags >> (4 + k)) & 1; }
  void ToBytes(uint8_t* out) const;
  static ClauseResourceBlock FromBytes(const uint8_t* in);
};

struct ClauseStateRecord {
  int32_t branchCount = 0;
  int32_t stateNumber = 0;
  QByteArray description;  // UTF-8, at most 127 bytes when written

  void ToBytes(uint8_t* out) const;
  static ClauseStateRecord FromBytes(const uint8_t* in);
};

struct ClauseBranchRecord {
  int32_t conditionCount = 0;
  int32_t kind = 0;  // 0 IF, 1 ELSE IF, 2 ELSE
  int64_t actions = 0;
  int32_t next = ClauseNext::kAuto;
  double occurrence = 1.0;  // count, or ns in time mode
  uint8_t occurrenceFlags = 0;

  bool IsTimeMode() const { return occurrenceFlags & 1; }
  void ToBytes(uint8_t* out) const;
  static ClauseBranchRecord FromBytes(const uint8_t* in);
};

struct ClauseConditionRecord {
  QByteArray sourceName;  // Latin-1, at most 31 bytes when written
  int32_t sourceId = ClauseSource::kAnything;
  int32_t compare = kCompareEqual;
  int32_t joiner = 0;  // 0 AND, 1 OR
  int64_t value = 0;
  int64_t mask = 0;

  void ToBytes(uint8_t* out) const;
  static ClauseConditionRecord FromBytes(const uint8_t* in);
};
