#include "pa/framework/RegFieldFormatter.h"

#include "ethernet/report/HexByteText.h"
#include "pa/framework/PACellText.h"

#include <algorithm>

namespace {

constexpr quint32 kEndOfTable = 0xFFFFFFFFu;

QString Text(const RegFieldDef& f, int i) {
  return i >= 0 && i < 48 && f.texts[i] ? QString::fromLatin1(f.texts[i]) : QString();
}

QString Hex(quint64 v, int digits) {
  return QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

int Width(const RegFieldDef& f) { return f.highBit >= f.lowBit ? int(f.highBit - f.lowBit) + 1 : 1; }

}  // namespace

quint32 RegFieldFormatter::FieldValue(int index) const {
  const RegFieldDef& f = fields[index];
  if (f.lowBit >= 64) return 0;
  const quint64 shifted = value >> f.lowBit;
  const int w = Width(f);
  return quint32(w >= 32 ? shifted : shifted & ((quint64(1) << w) - 1));
}

QString RegFieldFormatter::FieldsWithMeaning(int index) {
  const RegFieldDef& f = fields[index];
  if (f.count == 0xFFFF) return QString();
  const QString name = Text(f, 0);
  if (f.count == 1) {
    const int b = f.lowBit < 64 ? int((value >> f.lowBit) & 1u) : 0;
    const QString text = Text(f, 1 + b);
    if (text.isEmpty()) return QString();
    QString out = QStringLiteral(" [") + BitNumber(f.lowBit) + QLatin1Char(']');
    if (!name.isEmpty()) out += QLatin1Char(' ') + name;
    return out + QLatin1Char('=') + text + QStringLiteral(" (%1)\n").arg(b);
  }
  QString out = QStringLiteral(" [") + BitNumber(f.highBit) + QLatin1Char(':') + BitNumber(f.lowBit) +
                QStringLiteral("] ") + name + QLatin1Char('\n');
  for (int k = int(f.count) - 1; k >= 0; --k) {
    const quint32 bit = f.lowBit + quint32(k);
    const int b = bit < 64 ? int((value >> bit) & 1u) : 0;
    const QString text = Text(f, 1 + 2 * k + b);
    if (!text.isEmpty())
      out += QStringLiteral("    [") + BitNumber(bit) + QStringLiteral("]=") + text +
             QStringLiteral(" (%1)\n").arg(b);
  }
  return out;
}

QString RegFieldFormatter::FieldsMeaning(int index) {
  const RegFieldDef& f = fields[index];
  const quint32 v = FieldValue(index);
  if (v >= f.count) return QString();
  selector = qint32(v);
  const QString label = f.highBit == f.lowBit ? QStringLiteral(" [") + BitNumber(f.lowBit) + QLatin1Char(']')
                                              : QStringLiteral(" [") + BitNumber(f.highBit) +
                                                    QLatin1Char(':') + BitNumber(f.lowBit) + QLatin1Char(']');
  return label + QLatin1Char(' ') + Text(f, 0) + QLatin1Char('=') + Text(f, 1 + int(v)) +
         QStringLiteral(" (") + FormatFieldValueText(v, f.lowBit, f.highBit, 0) + QStringLiteral(")\n");
}

QString RegFieldFormatter::FieldsValue(int index) {
  const RegFieldDef& f = fields[index];
  const quint32 v = FieldValue(index);
  QString valueText;
  if (displayMode == 2) {
    valueText = FormatFieldAscii(value, f.lowBit, f.highBit);
  } else {
    const quint64 offset = f.count == 0xFFFF ? 0 : f.count;
    valueText = FormatFieldValueText(quint64(v) + offset, f.lowBit, f.highBit, displayMode);
    selector = qint32(v);
  }
  const QString name = Text(f, 0);
  const QString fixed = Text(f, 1);
  const QString bits =
      QStringLiteral(" [") + BitNumber(f.highBit) + QLatin1Char(':') + BitNumber(f.lowBit) + QLatin1Char(']');
  if (name.isEmpty())
    return bits + QLatin1Char('=') + fixed + QStringLiteral(" (") + valueText + QStringLiteral(")\n");
  if (fixed.isEmpty())
    return bits + QLatin1Char(' ') + name + QLatin1Char('=') + valueText + QLatin1Char('\n');
  return bits + QLatin1Char(' ') + name + QLatin1Char('=') + fixed + QStringLiteral(" (") + valueText +
         QStringLiteral(")\n");
}

QString RegFieldFormatter::FieldCaption(int index) {
  return QLatin1Char(' ') + Text(fields[index], 0) + QLatin1Char('\n');
}

QString RegFieldFormatter::FieldsHex(int index) {
  const RegFieldDef& f = fields[index];
  if (!blockData || blockOffset < 0) return QString();
  const int w = Width(f);
  const int n = (w + 7) / 8;
  QString digits;
  for (int i = 0; i < n && blockOffset + i < blockData->size(); ++i) {
    quint8 byte = quint8(blockData->at(blockOffset + i));
    if (i == 0 && w % 8 != 0) {
      byte &= quint8((1u << (w % 8)) - 1);
      digits += Hex(byte, w % 8 <= 4 ? 1 : 2);
    } else {
      digits += Hex(byte, 2);
    }
  }
  return QStringLiteral(" [%1:%2] ").arg(f.highBit).arg(f.lowBit) + Text(f, 0) + QLatin1Char('=') + digits +
         QStringLiteral("h\n");
}

QString RegFieldFormatter::FormatFields() {
  QString out;
  bool first = true;
  for (int i = 0; fields && fields[i].lowBit != kEndOfTable; ++i) {
    const RegFieldDef& f = fields[i];
    int kind = f.kind;
    displayMode = 0;
    if (kind > 20) {
      displayMode = kind - 20;
      kind = 2;
    }
    const bool conditionMet = qint32(f.condition) == selector;
    QString text;
    switch (kind) {
      case 0:
        text = FieldsWithMeaning(i);
        break;
      case 1:
        text = FieldsMeaning(i);
        break;
      case 2:
        text = FieldsValue(i);
        break;
      case 3:
        if (conditionMet) text = FieldsMeaning(i);
        break;
      case 4:
        if (conditionMet) text = FieldsWithMeaning(i);
        break;
      case 5:
        if (conditionMet) text = FieldsValue(i);
        break;
      case 6:
        text = FieldCaption(i);
        break;
      case 7:
        text = FormatRegFieldsMeaning(this, i);
        break;
      case 8:
        text = FieldsHex(i);
        break;
      default:
        break;  // no table uses the other kinds
    }
    if (text.isEmpty()) continue;
    if (!first) out += separator;
    out += text;
    first = false;
  }
  return out;
}

QString RegFieldFormatter::FormatRegister(quint64 v, const RegFieldDef* table) {
  value = v;
  fields = table;
  return FormatFields();
}

QString FormatFieldValueText(quint64 number, quint32 lowBit, quint32 highBit, int displayMode) {
  if (displayMode == 1) return QString::number(number);
  const int w = highBit >= lowBit ? int(highBit - lowBit) + 1 : 1;
  const int d = (w + 3) / 4;
  if (d == 1 && number < 10) return QString::number(number);
  return Hex(number, d) + QLatin1Char('h');
}

QString FormatFieldAscii(quint64 value, quint32 lowBit, quint32 highBit) {
  // Built per call: the text is the caller's, never shared between
  // threads that decode and a GUI that shows.
  QString out;
  const int w = highBit >= lowBit ? int(highBit - lowBit) + 1 : 1;
  const int chars = (w + 7) / 8;
  for (int j = 0; j < chars; ++j) {
    const int top = int(highBit) - 8 * j;
    quint8 byte = 0;
    if (top >= 7 && top - 7 < 64)
      byte = quint8(value >> (top - 7));
    else if (top >= 0 && top < 7)
      byte = quint8(value << (7 - top));
    out += byte < 0x20 ? QLatin1Char(' ') : QLatin1Char(char(byte));
  }
  return out;
}

QString FormatRegFieldsMeaning(RegFieldFormatter* context, int index) {
  const RegFieldDef& f = context->fields[index];
  if (!context->blockData || context->blockOffset < 0 || context->blockOffset >= context->blockData->size())
    return QString();
  const quint32 v = context->FieldValue(index);
  if (v >= f.count) return QString();
  QString out = QStringLiteral(" [") + context->BitNumber(f.highBit) + QLatin1Char(':') +
                context->BitNumber(f.lowBit) + QStringLiteral("] ") + Text(f, 0);
  for (int i = 0; 2 + 2 * i < 48 && f.texts[1 + 2 * i]; ++i) {
    const quint32 key = quint32(reinterpret_cast<quintptr>(f.texts[2 + 2 * i]));
    if (key == v)
      return out + QLatin1Char('=') + Text(f, 1 + 2 * i) + QStringLiteral(" (") +
             FormatFieldValueText(v, f.lowBit, f.highBit, 0) + QStringLiteral(")\n");
  }
  return out + QLatin1Char('\n');
}

QString FormatReg16(quint64 value) {
  return QStringLiteral("[15:0]=") + Hex(value & 0xFFFF, 4) + QStringLiteral("h\n\n");
}

QString FormatReg24(quint64 value) {
  return QStringLiteral("[23:0]=") + Hex(value & 0xFFFFFF, 6) + QStringLiteral("h\n\n");
}

QString FormatReg32(quint64 value) {
  return QStringLiteral("[31:0]=") + Hex(value & 0xFFFFFFFFu, 8) + QStringLiteral("h\n\n");
}

QString FormatReg64(quint64 value, int wordIndex) {
  const QString low = Hex(value & 0xFFFFFFFFu, 8);
  const QString high = Hex(value >> 32, 8);
  if (wordIndex == 0)
    return QStringLiteral("[31:0]=") + low + QStringLiteral("h [63:32]=") + high + QStringLiteral("h\n\n");
  const qint64 base = 64 * qint64(wordIndex);
  return QStringLiteral("[%1:%2]=").arg(base + 63).arg(base + 32) + high +
         QStringLiteral("h [%1:%2]=").arg(base + 31).arg(base) + low + QStringLiteral("h\n\n");
}

QString FormatRegFieldColored(RegFieldFormatter* context, quint64 value, const RegFieldDef* fields,
                              int registerKind, const char* prefix, int wordIndex, const QColor& colour) {
  if (!fields || !context) return QString();
  context->fields = fields;
  context->bitOffset = quint32(64 * wordIndex);
  context->selector = 0;
  context->displayMode = 0;
  QString text = QStringLiteral("\n");
  if (registerKind >= 0 && registerKind <= 4) {
    static const int kBytes[5] = {2, 3, 4, 8, 8};
    const int bytes = kBytes[registerKind];
    if (bytes < 8) value &= (quint64(1) << (8 * bytes)) - 1;
    if (prefix) text += QString::fromLatin1(prefix);
    switch (registerKind) {
      case 0:
        text += FormatReg16(value);
        break;
      case 1:
        text += FormatReg24(value);
        break;
      case 2:
        text += FormatReg32(value);
        break;
      default:
        text += FormatReg64(value, wordIndex);
        break;
    }
    if (colour.isValid()) text = HtmlBackColorText(text, colour);
  }
  context->value = value;
  return text + context->FormatFields();
}

QString FormatRegBlockList(RegFieldFormatter* context, const QByteArray& packet, const RegBlockDef* blocks) {
  QString out;
  if (!context || !blocks) return out;
  context->separator = QStringLiteral("  ");
  for (const RegBlockDef* b = blocks; b->byteOffset >= 0; ++b) {
    context->blockData = &packet;
    context->blockOffset = b->byteOffset;
    const QByteArray bytes = b->byteOffset < packet.size() ? packet.mid(b->byteOffset) : QByteArray();
    context->fields = b->fields;
    context->bitOffset = 0;
    context->selector = 0;
    context->displayMode = 0;
    context->value = BigEndianValue(bytes, std::max(0, b->valueBytes));
    const QString text = context->FormatFields();
    if (text.isEmpty()) break;
    out += QString::number(b->byteOffset) + (b->byteOffset <= 9 ? QStringLiteral(" ") : QString()) + text;
  }
  context->blockData = nullptr;
  return out;
}

QString FormatRegValue(quint32 value, int width) { return Hex(value, width); }

QString FormatBitRangeLabel(const quint8* bytes, int length) {
  if (!bytes) return QString();
  QString out = QLatin1Char('[') + FormatRegValue(bytes[0], 2) + FormatRegValue(bytes[1], 2) +
                QStringLiteral("] [") + FormatRegValue(bytes[2], 2) + FormatRegValue(bytes[3], 2) +
                QLatin1Char(']');
  if (length > 4) {
    out += QLatin1Char(' ');
    for (int i = 0; i <= length - 5; ++i)
      out += FormatRegValue(bytes[4 + 2 * i], 2) + FormatRegValue(bytes[5 + 2 * i], 2) + QLatin1Char(' ');
  }
  return out;
}
