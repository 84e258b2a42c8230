#pragma once

#include <QtGlobal>

// The twelve positions of the eMMC probe connector in the order of the
// custom channel page's combo boxes: each is wired to one LA channel of
// slot B (channel = 32 + offset). The table ends with offset 255.
struct EmmcProbePosition {
  quint8 offset;
};

extern const EmmcProbePosition EmmcProbePositions[];

constexpr int kEmmcProbePositionCount = 12;
