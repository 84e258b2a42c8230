#pragma once

#include <cstddef>

#include "params/ByteImage.h"

namespace zqparams {

// Threshold block of the XRN analyzers (command type 6): 88 bytes, the
// header area and four entries of four u32 register words each. The device
// takes the least significant byte of each word as the register's value.
using XrnThresholdBlock = ByteImage<88>;
static_assert(sizeof(XrnThresholdBlock) == 88, "XRN threshold block is an 88-byte image");

struct XrnThreshold {
  static constexpr std::size_t kFirstEntry = 24;
  static constexpr std::size_t kEntrySize = 16;
  static constexpr int kEntries = 4;
  static constexpr int kWordsPerEntry = 4;
  static constexpr std::size_t WordOffset(int entry, int word) {
    return kFirstEntry + kEntrySize * static_cast<std::size_t>(entry) + 4 * static_cast<std::size_t>(word);
  }
};
static_assert(XrnThreshold::WordOffset(3, 3) + 4 == XrnThresholdBlock::kSize, "four entries fill the block");

}  // namespace zqparams
