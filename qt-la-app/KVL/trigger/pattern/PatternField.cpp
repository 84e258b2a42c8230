#include "trigger/pattern/PatternField.h"

#include <cstring>

#include "trigger/pattern/BitPattern.h"

PatternField PatternField::FromText(const QString& text, int bits) {
  BitPattern p;
  std::memset(p.bits, 'X', sizeof p.bits);
  p.terminator = 0;
  p.bitCount = bits < 1 ? 1 : bits > 32 ? 32 : bits;
  ParseBitPatternText(p, text.toLatin1().constData());
  return {uint32_t(p.Value()), uint32_t(p.Mask())};
}

QString PatternField::ToText(uint32_t value, uint32_t mask, int bits) {
  BitPattern p;
  p.bitCount = bits < 1 ? 1 : bits > 32 ? 32 : bits;
  p.terminator = 0;
  for (int b = 0; b < p.bitCount; ++b) {
    const int bit = p.bitCount - 1 - b;
    p.bits[b] = !(mask & (1u << bit)) ? 'X' : (value & (1u << bit)) ? '1' : '0';
  }
  char text[BitPattern::kMaxBits + 2] = {};
  BitPatternToText(p, text, 16);
  return QString::fromLatin1(text);
}
