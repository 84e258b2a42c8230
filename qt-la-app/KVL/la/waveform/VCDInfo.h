#pragma once

#include <QtGlobal>

// One variable of a Value Change Dump export: a channel row (one listed
// channel) or a bus or decode row (up to 256 listed channels). The last
// written value keeps one bit per listed channel, so a variable changes
// only when one of its own channels does, whatever the sample width.
struct VCDInfo {
  static constexpr int kMaxChannels = 256;

  int row = 0;  // label row; the identifier is "L<row>"
  bool bus = false;
  qint32 channelCount = 0;
  qint32 channels[kMaxChannels] = {};
  quint64 lastValue[kMaxChannels / 64] = {};
};
