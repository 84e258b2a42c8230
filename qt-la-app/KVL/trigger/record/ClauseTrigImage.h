#pragma once
// The 2568-byte program of the analyzer's state-machine trigger hardware,
// sent as trigger command 1. Offsets of its tables are named here; the
// compiler fills them.
#include <cstdint>

struct ClauseTrigImage {
  static constexpr uint32_t kSize = 2568;
  static constexpr int kModes = 50;
  static constexpr int kOccurEnable = 51;
  static constexpr int kOccurIsTime = 53;
  static constexpr int kTerms = 64;  // 64 x 9 bytes
  static constexpr int kTermBytes = 9;
  static constexpr int kMaxTerms = 64;
  static constexpr int kBranchTerms = 640;     // 64 x uint64 by branch slot
  static constexpr int kBranchHasTerm = 1152;  // uint64
  static constexpr int kOccurLimits = 1160;    // 16 x 24 bits
  static constexpr int kNextState = 1208;      // 64 x uint16
  static constexpr int kTriggers = 1336;
  static constexpr int kStoreChange = 1344;
  static constexpr int kStoreResume = 1352;
  static constexpr int kResourceActions = 1360;  // 4 x 24 bytes
  static constexpr int kResourceLimits = 1512;   // int32[4]
  static constexpr int kEventTable = 1528;       // 1040 bytes

  uint8_t bytes[kSize];
};
static_assert(sizeof(ClauseTrigImage) == ClauseTrigImage::kSize, "the trigger program is 2568 bytes");

// All zero but the word at byte 32, which holds 2^63 (byte 39 = 0x80).
void ClearClauseImage(ClauseTrigImage* image);
// A new[] copy of the image that the caller owns; *length becomes 2568.
uint8_t* CopyClauseImageBlob(const ClauseTrigImage* image, uint32_t* length);
