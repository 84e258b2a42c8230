#include "pa/capture/AdjustTrigChannelsForHighRate.h"

namespace {
constexpr qint64 kHighRateAbove = 1999999999;
constexpr int kFirstChannelByte = 8;
constexpr int kChannelBytes = 40;
}  // namespace

void AdjustTrigChannelsForHighRate(char* block, int length, qint64 rate, bool flag) {
  if (!block || rate <= kHighRateAbove || !flag || length < kFirstChannelByte + kChannelBytes) return;
  for (int i = kFirstChannelByte; i < kFirstChannelByte + kChannelBytes; ++i) block[i] = char(block[i] - 32);
}
