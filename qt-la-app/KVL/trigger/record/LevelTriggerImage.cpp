#include "trigger/record/LevelTriggerImage.h"

#include <cstring>

#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/LeBytes.h"

namespace LevelTriggerImage {

void Reset(uint8_t* image, bool manual) {
  std::memset(image, 0, kLevelImageSize);
  uint64_t w = LeBytes::Get64(image + 32);
  w &= ~((1ull << 61) | (1ull << 62));
  w |= 1ull << 63;
  LeBytes::Put64(image + 32, w);
  for (int i = 0; i < 8; ++i) LeBytes::Put64(image + 80 + 8 * i, ~0ull);
  LeBytes::Put16(image + 146, 1);
  LeBytes::Put16(image + 150, manual ? 0 : 0xFFFF);
  for (int i = 0; i < 16; ++i) LeBytes::Put16(image + 48 + 2 * i, uint16_t(1u << i));
}

int Length(int kind) { return kind == 6 ? kTimeoutImageSize : kLevelImageSize; }

QList<int> TriggerChannels(const LaTrigBlock& block) {
  QList<int> channels;
  for (int c = 0; c < LaTrigBlock::kChannels; ++c) {
    for (int level = 0; level < LaTrigBlock::kLevels; ++level) {
      if (block.maskBit(LaTrigBlock::LevelEnableMask, level, c) ||
          block.maskBit(LaTrigBlock::RisingEdgeMask, level, c) ||
          block.maskBit(LaTrigBlock::FallingEdgeMask, level, c)) {
        channels.append(c);
        break;
      }
    }
  }
  return channels;
}

}  // namespace LevelTriggerImage
