#include "pa/records/PAValueText.h"

#include "pa/records/PAColumnDescriptor.h"

namespace {
QString Hex(quint64 value, int digits) {
  return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
}  // namespace

QString FormatColumnNumber(quint32 valueFormat, quint32 matchKind, quint64 value) {
  switch (valueFormat) {
    case 6:
      return Hex(value & 0xFF, 2);
    case 7:
    case 9:
      return Hex(value & 0xFFFF, 4);
    case 8:
      return matchKind == kMatchNumberFlags8 ? Hex(value & 0xFF, 2) : Hex(value & 0xFFFFFFFFu, 8);
    case 11:
      return Hex(value, 1);
    case 14:
      return Hex(value & 0xFFFFFF, 6);
    default:
      return QString::number(value);
  }
}

QString DecorateValueText(const QString& text, int flags) {
  QString out;
  if (flags & 2) out += QLatin1Char('[');
  out += text;
  if (flags & 1) out += QLatin1Char('*');
  if (flags & 4) out += QLatin1Char(']');
  return out;
}
