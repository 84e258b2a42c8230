#pragma once
// Descriptor of one field of a packet header shown in the byte input
// dialog: static tables owned by the caller, an array ending with an entry
// whose full name is null. Bits are counted from the packet's first bit
// (bit 0 = the most significant bit of byte 0).
#include <cstdint>

struct ByteInputField {
  static constexpr uint32_t kBinary = 0x400;
  static constexpr uint32_t kDecimal = 0x800;
  static constexpr uint32_t kExcluded = 0x1000;
  static constexpr uint32_t kHasChoices = 0x2000;
  static constexpr uint32_t kNoMenu = 0x8000;
  static constexpr uint32_t kFixed = 0x10000;

  const char* fullName;
  const char* labelText;  // null: widens the label of the field before it
  int32_t bitCount;
  int32_t firstBit;         // most significant bit number, counted down; not read
  const char* defaultText;  // null: all don't care
  const ByteInputField* children;
  const char* const* choices;  // null-terminated menu texts
  uint32_t flags;
};

// The n bits (n <= 32) ending at lastBit, most significant first; 0 when a
// byte they need lies at or beyond count.
uint32_t GetPacketBits(const uint8_t* bytes, int count, int lastBit, int n);
// Writes the low n bits of value so that its lowest bit lands on lastBit;
// bits whose byte lies at or beyond count are not written.
void SetPacketBits(uint8_t* bytes, int count, int lastBit, uint32_t value, int n);
