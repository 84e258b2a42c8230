#pragma once

#include <cstdint>

// The 16 colour pairs every plug-in uses for its report rows and item
// colours, as 0x00BBGGRR (red in the low byte). Settings store a 4-bit index
// into this table; an index outside 0..15 gives white on black text.
class CColorPicker {
 public:
  virtual ~CColorPicker() = default;

  static uint32_t BackColor(int index);
  static uint32_t TextColor(int index);
};
