#pragma once
// A value-and-mask field of a condition editor as its pattern text: read
// from a line edit's text at the field's width, and written back in
// hexadecimal with X for the bits not compared.
#include <QString>
#include <cstdint>

struct PatternField {
  uint32_t value = 0;
  uint32_t mask = 0;

  // An unreadable text compares nothing (all X).
  static PatternField FromText(const QString& text, int bits);
  static QString ToText(uint32_t value, uint32_t mask, int bits);
};
