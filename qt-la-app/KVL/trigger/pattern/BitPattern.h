#pragma once
// A value with don't-care bits, as the trigger editors hold it: one
// character per bit, most significant first ('1', '0' or 'X'), and the
// conversions to and from the binary ('10X1b'), hexadecimal ('X5h') and
// decimal ('12') texts shown in line edits.
#include <cstdint>

struct BitPattern {
  static constexpr int kMaxBits = 64;

  char bits[kMaxBits];
  char terminator;
  int32_t bitCount;

  // Value and care masks: bit i counted from the low end is character
  // bitCount - 1 - i.
  uint64_t Value() const;
  uint64_t Mask() const;
};

// Writes a zero-terminated text (buffer of at least bitCount + 2 bytes).
// Radix 2, 10 or 16; a group mixing 'X' and bits always gives binary.
bool BitPatternToText(const BitPattern& pattern, char* out, int radix);

// Fills the pattern (bitCount set by the caller) from a text; false when the
// text is empty (pattern untouched) or a segment is malformed (all 'X').
bool ParseBitPatternText(BitPattern& pattern, const char* text);

// Sets characters 0 .. bitCount - 1 of the pattern from a value byte and a
// mask byte, most significant first ('X' where the mask bit is 0). The bit
// selector is a byte, so it serves patterns of 1 to 8 bits: a longer
// pattern becomes all 'X', and a count of 0 or less changes nothing. The
// count itself is kept. Always true.
bool SetBitPatternFromValueMask(BitPattern& pattern, uint8_t value, uint8_t mask);
