#pragma once

#include <QtGlobal>

#include <cstddef>

// One column of a report view, as protocol modules list them in static
// data (a descriptor with valueFormat 0 ends such a list). Column 0 of every
// table is the time-stamp column; column c >= 1 describes cell c - 1 of a
// row. Tables compare byte for byte, so the record has no padding.
struct PAColumnDescriptor {
  // How a number is printed (1 to 14): 6 two hex digits of the low byte,
  // 7 and 9 four hex digits, 8 eight, 11 hex without leading zeros, 14 six,
  // 13 the low byte as a character, others decimal.
  quint32 valueFormat;
  // What the cell holds: 1 text, 2 number, 3 number with flags in bits
  // 8-15, 4 tagged bytes, 5 number with flags in bits 24-31, 9 code byte,
  // 10 code bytes, 11 code number.
  quint32 matchKind;
  char title[32];
  quint32 width;  // initial width in pixels
  quint32 isDataColumn;
};

static_assert(sizeof(PAColumnDescriptor) == 48, "descriptors are compared byte for byte");
static_assert(offsetof(PAColumnDescriptor, title) == 8 && offsetof(PAColumnDescriptor, width) == 40,
              "descriptor layout");

// Match kinds and value formats by name.
enum PAMatchKind : quint32 {
  kMatchText = 1,
  kMatchNumber = 2,
  kMatchNumberFlags8 = 3,
  kMatchBytes = 4,
  kMatchNumberFlags24 = 5,
  kMatchCodeByte = 9,
  kMatchCodeBytes = 10,
  kMatchCodeNumber = 11,
};
