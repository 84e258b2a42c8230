#pragma once

#include <cstdint>

// Text of decoded values in the radix chosen in a decoder's settings:
// 0 hexadecimal, 1 decimal, 2 octal, 3 binary, 4 ASCII (any other code gives
// an empty text). Flags: bit 0 converts the value to Gray code first, bit 3
// (without bit 0) converts it from Gray code over bits 29..0.

// An ASCII name table: 128 entries of 8 bytes, one text per code 0..127.
using AsciiNameTable = char[128][8];

// The standard table ("<NUL>", "<Space>", "'A'", "<DEL>", ...).
const AsciiNameTable& AsciiNames();
// The same for CSV cells: the double quote escaped, the comma quoted.
const AsciiNameTable& AsciiNamesCsv();

// Writes the text (at most size - 1 characters and a terminator) and
// returns its length. width: 1..32 bits; 32 and above mean the whole word.
int FormatValueText(uint32_t flags, uint32_t value, int radix, int width, char* buffer, int size,
                    const AsciiNameTable& names);

// The binary digits of value without leading zeros ("0" for 0), at most
// maxDigits (the lowest ones). buffer holds at least maxDigits + 1 bytes.
char* BinaryText(char* buffer, int maxDigits, uint64_t value);
