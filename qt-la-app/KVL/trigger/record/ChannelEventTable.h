#pragma once
// The comparator table of the trigger program (1040 bytes at image offset
// 1528). Every field is indexed by resource id = 16 x slot + n, so the
// negate and magnitude bits sit on the same comparator as the masks and as
// the term bits that name it.
#include <cstdint>

struct ChannelEventTable {
  static constexpr int kSize = 1040;
  static constexpr int kNegate = 0;
  static constexpr int kMagnitude = 8;
  static constexpr int kValue = 16;
  static constexpr int kCare = 272;
  static constexpr int kRising = 528;
  static constexpr int kFalling = 784;

  uint8_t bytes[kSize];
};
static_assert(sizeof(ChannelEventTable) == ChannelEventTable::kSize, "the comparator table is 1040 bytes");
