#pragma once

#include <cstdint>

#include "ValueText.h"

// Text of SPI words of more than 32 bits (up to 64), with the rules of the
// common 32-bit formatter: flags bit 0 Gray-codes the value, bit 3 decodes
// Gray code; radix 0 hex padded to ceil(W/4) digits, 1 decimal, 2 octal
// padded to ceil(W/3) digits, 3 binary without leading zeros, 4 an ASCII
// name of the low byte. Returns the text length.
int FormatValue64(uint32_t flags, uint32_t low, uint32_t high, int radix, int width, char* buffer, int size,
                  const AsciiNameTable& names);

// A word of the result stream as text: the 32-bit formatter up to 32 bits,
// FormatValue64 above.
int FormatSpiWord(uint32_t flags, uint64_t value, int radix, int width, char* buffer, int size,
                  const AsciiNameTable& names);
