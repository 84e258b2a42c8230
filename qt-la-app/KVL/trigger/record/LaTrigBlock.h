#pragma once
// The 1180-byte level-trigger block of a trigger record (record bytes 240
// to 1419) that the generic trigger pages edit and the capture controller
// sends to the device: a control word, level words, group bits and four
// 128-channel masks per level (16 levels).
#include <cstddef>
#include <cstdint>

#include "trigger/record/LeBytes.h"

struct LaTrigBlock {
  static constexpr int kSize = 1180;
  static constexpr int kLevels = 16;
  static constexpr int kChannels = 128;

  static constexpr int kControlWordOffset = 32;
  static constexpr int kSecondCountOffset = 40;
  static constexpr int kLevelWordsOffset = 48;
  static constexpr int kAllOnesOffset = 80;
  static constexpr int kAllOnesSize = 64;
  static constexpr int kGroupBitsOffset = 146;
  static constexpr int kMoreGroupBitsOffset = 148;
  static constexpr int kFinalLevelOffset = 150;
  static constexpr int kChainOffset = 152;

  enum Mask { LevelValueMask = 156, LevelEnableMask = 412, RisingEdgeMask = 668, FallingEdgeMask = 924 };
  static constexpr int kMaskEntrySize = 16;

  uint8_t bytes[kSize];

  // All zero, control word bit 63 set (bits 61, 62 clear), bytes 80..143 all ones.
  void Reset();

  uint64_t controlWord() const { return LeBytes::Get64(bytes + kControlWordOffset); }
  void setControlWord(uint64_t v) { LeBytes::Put64(bytes + kControlWordOffset, v); }
  uint16_t levelWord(int j) const { return LeBytes::Get16(bytes + kLevelWordsOffset + 2 * j); }
  void setLevelWord(int j, uint16_t v) { LeBytes::Put16(bytes + kLevelWordsOffset + 2 * j, v); }
  uint16_t word16(int offset) const { return LeBytes::Get16(bytes + offset); }
  void setWord16(int offset, uint16_t v) { LeBytes::Put16(bytes + offset, v); }

  // Bit of a channel (0..127) in a mask of a level; out-of-range
  // arguments read as clear and write nothing.
  bool maskBit(Mask mask, int level, int channel) const;
  void setMaskBit(Mask mask, int level, int channel, bool on);
  // Clears the four masks of one level.
  void clearLevel(int level);
  // Copies the four masks of one level from another block.
  void copyLevel(const LaTrigBlock& from, int level);
  bool anyBitInLevel(Mask mask, int level) const;
};

static_assert(sizeof(LaTrigBlock) == 1180, "LaTrigBlock is a 1180-byte image");
static_assert(LaTrigBlock::FallingEdgeMask + LaTrigBlock::kLevels * LaTrigBlock::kMaskEntrySize ==
                  LaTrigBlock::kSize,
              "the falling-edge masks end the block");
static_assert(LaTrigBlock::kAllOnesOffset + LaTrigBlock::kAllOnesSize == 144, "all-ones words end at 143");
