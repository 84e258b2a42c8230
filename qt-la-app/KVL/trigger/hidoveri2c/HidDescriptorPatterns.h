#pragma once
// The HID over I2C descriptor patterns a condition can match: the first
// field of the HID descriptor, and the prefix bytes of the report
// descriptor's items. Value and mask give up to four data bytes, least
// significant byte first.
#include <cstdint>

struct HidDescriptorPattern {
  const char* text;
  uint32_t value;
  uint32_t mask;
  bool fixedOffset;
  uint8_t offset;
};

constexpr int kHidDescriptorPatternCount = 60;
// The row of the report descriptor's caption, never a condition of its own.
constexpr int kHidDescriptorSeparatorRow = 2;

extern const HidDescriptorPattern HidDescriptorPatterns[kHidDescriptorPatternCount];
