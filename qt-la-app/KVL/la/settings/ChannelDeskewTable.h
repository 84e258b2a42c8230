#pragma once

#include <QString>
#include <QtGlobal>

// The deskew steps the analyzer applies per input: bytes 0..127 the
// channels (channel c at byte c), then two clock inputs per pod (CLK(2p) at
// 128 + 2p, CLK(2p+1) at 129 + 2p). A step moves its input by 78 ps; the
// dialog offers -15..+15 (positive: "Lead", negative: "Lag").
struct ChannelDeskewTable {
  static constexpr int kSize = 136;
  static constexpr int kChannels = 128;
  static constexpr int kStepPs = 78;
  // The auto deskew's "no result" value.
  static constexpr qint32 kNoResult = 1000000000;
  qint8 steps[kSize] = {};
};

// "+3\t(+234ps)", "-15\t(-1170ps)", "+0\t(+0ps)".
QString DeskewStepText(int step);
