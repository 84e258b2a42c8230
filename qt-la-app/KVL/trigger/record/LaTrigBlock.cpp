#include "trigger/record/LaTrigBlock.h"

#include <cstring>
#include <initializer_list>

void LaTrigBlock::Reset() {
  std::memset(bytes, 0, sizeof bytes);
  setControlWord((controlWord() & ~(uint64_t(3) << 61)) | (uint64_t(1) << 63));
  std::memset(bytes + kAllOnesOffset, 0xFF, kAllOnesSize);
}

bool LaTrigBlock::maskBit(Mask mask, int level, int channel) const {
  if (level < 0 || level >= kLevels || channel < 0 || channel >= kChannels) return false;
  return bytes[mask + kMaskEntrySize * level + channel / 8] & (1u << (channel % 8));
}

void LaTrigBlock::setMaskBit(Mask mask, int level, int channel, bool on) {
  if (level < 0 || level >= kLevels || channel < 0 || channel >= kChannels) return;
  uint8_t& b = bytes[mask + kMaskEntrySize * level + channel / 8];
  const uint8_t bit = uint8_t(1u << (channel % 8));
  b = on ? uint8_t(b | bit) : uint8_t(b & ~bit);
}

void LaTrigBlock::clearLevel(int level) {
  if (level < 0 || level >= kLevels) return;
  for (Mask m : {LevelValueMask, LevelEnableMask, RisingEdgeMask, FallingEdgeMask})
    std::memset(bytes + m + kMaskEntrySize * level, 0, kMaskEntrySize);
}

void LaTrigBlock::copyLevel(const LaTrigBlock& from, int level) {
  if (level < 0 || level >= kLevels) return;
  for (Mask m : {LevelValueMask, LevelEnableMask, RisingEdgeMask, FallingEdgeMask})
    std::memcpy(bytes + m + kMaskEntrySize * level, from.bytes + m + kMaskEntrySize * level, kMaskEntrySize);
}

bool LaTrigBlock::anyBitInLevel(Mask mask, int level) const {
  if (level < 0 || level >= kLevels) return false;
  for (int i = 0; i < kMaskEntrySize; ++i)
    if (bytes[mask + kMaskEntrySize * level + i]) return true;
  return false;
}
