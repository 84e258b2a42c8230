#include "pa/framework/FormatRegFieldTable.h"

#include <algorithm>

namespace {

QString Text(const RegFieldTableEntry& e, int i) {
  return i >= 0 && i < 65 && e.texts[i] ? QString::fromLatin1(e.texts[i]) : QString();
}

QString Hex(quint64 v, int digits) {
  return QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString Bin(quint64 v, int digits) { return QString::number(v, 2).rightJustified(digits, QLatin1Char('0')); }

// " [hi]" or " [hi:lo]".
QString Bits(int hi, int lo) {
  return hi == lo ? QStringLiteral(" [%1]").arg(hi) : QStringLiteral(" [%1:%2]").arg(hi).arg(lo);
}

// Bits hi..lo of the image (bit 0: lowest bit of the last byte).
quint64 ReadBits(const quint8* image, int length, int hi, int lo) {
  quint64 v = 0;
  for (int b = hi; b >= lo; --b) {
    const int byte = length - 1 - b / 8;
    v = (v << 1) | ((image[byte] >> (b % 8)) & 1u);
  }
  return v;
}

// n bytes, the one at index first and most significant.
quint64 ReadBytes(const quint8* image, int index, int n) {
  quint64 v = 0;
  for (int k = 0; k < n; ++k) v = (v << 8) | image[index - k];
  return v;
}

// The note piece of the byte number lines: the note and the number in
// hexadecimal, upper-cased as a whole, then the "h".
QString NotePiece(const QString& note, quint64 number, int digits) {
  if (note.isEmpty()) return QString();
  return (QLatin1Char(' ') + note + QStringLiteral(" (") + Hex(number, digits)).toUpper() +
         QStringLiteral("h)");
}

QString Characters(quint64 v, int hi, int lo, const QString& name, const QString& note) {
  const int chars = std::min((hi - lo) / 8 + 1, 8);
  QString shown, hex;
  for (int j = chars - 1; j >= 0; --j) {
    quint8 c = quint8(v >> (8 * j));
    if (c < 0x20 || c > 0x7E) c = '.';
    shown += QLatin1Char(char(c));
    hex += Hex(c, 2);
  }
  QString line = Bits(hi, lo) + QLatin1Char(' ') + name + QLatin1Char('=') + shown;
  if (!note.isEmpty()) line += QLatin1Char(' ') + note;
  return line + QStringLiteral(" (") + hex + QStringLiteral("h)\n");
}

// Bit lines of a bit list: bits hi downwards, at most the given number;
// bit b of the record is bit b - lo of the value.
QString BitLines(const RegFieldTableEntry& e, quint64 v, int hi, int lo, int listed) {
  QString out;
  for (int k = 0; k < listed && k < 32 && hi - k >= lo; ++k) {
    const int b = hi - k;
    const int bit = b - lo < 64 ? int((v >> (b - lo)) & 1u) : 0;
    const QString text = Text(e, 1 + 2 * k + bit);
    if (!text.isEmpty()) out += QStringLiteral("    [%1]= %2 (%3)\n").arg(b).arg(text).arg(bit);
  }
  return out;
}

}  // namespace

QString FormatRegFieldTable(RegFieldState* state, const quint8* image, int length,
                            const RegFieldTableEntry* table) {
  QString out;
  if (!table || !state || (!image && length > 0)) return out;
  for (const RegFieldTableEntry* e = table; e->firstBit != -1; ++e) {
    if (e->byteIndex >= length) break;
    const int lo = std::min(e->firstBit, e->secondBit);
    const int hi = std::max(e->firstBit, e->secondBit);
    const int w = hi - lo + 1;
    const int type = e->type;
    const QString name = Text(*e, 0);
    const QString note = Text(*e, 1);
    const quint64 offset = quint64(qint64(e->count));

    // How many bytes a byte type reads (0: none), and its value.
    int n = 0;
    if (type >= 13 && type <= 20)
      n = type - 12;
    else if (type == 21)
      n = 1;
    else if (type >= 22 && type <= 29)
      n = type - 21;
    else if (type >= 30 && type <= 37)
      n = type - 29;
    else if (type >= 38 && type <= 45)
      n = type - 37;
    else if (type >= 46 && type <= 53)
      n = type - 45;
    else if (type >= 54 && type <= 61)
      n = type - 53;
    else if (type >= 64 && type <= 95)
      n = (type - 64) % 8 + 1;
    // A record reaching outside the image is passed over.
    if (n > 0 && (e->byteIndex < 0 || e->byteIndex - n + 1 < 0)) continue;
    const bool bitType = type >= 1 && type <= 6;
    if (bitType && (w > 64 || lo < 0 || hi >= 8 * length)) continue;

    quint64 v = 0;
    if (bitType)
      v = ReadBits(image, length, hi, lo);
    else if (n > 0)
      v = ReadBytes(image, e->byteIndex, n);
    else if (type == 62)
      v = state->accumulator;

    if (type >= 63 && type <= 99) {
      quint64& acc = state->accumulator;
      const quint64 operand = type >= 96 ? offset : v;
      switch (type >= 96 ? type - 96 : type == 63 ? -1 : (type - 64) / 8) {
        case -1:
          acc = 0;
          break;
        case 0:
          acc += operand;
          break;
        case 1:
          acc -= operand;
          break;
        case 2:
          acc *= operand;
          break;
        case 3:
          // A zero divisor leaves the accumulator as it was.
          if (operand != 0) acc /= operand;
          break;
      }
      continue;
    }
    const bool shownType = type <= 6 || (type >= 13 && type <= 62);
    if (!shownType) continue;
    if (e->flags == 2 && state->selector != e->condition) continue;

    const QString byteLabel = n <= 1 ? QStringLiteral(" [%1]").arg(e->byteIndex)
                                     : QStringLiteral(" [%1:%2]").arg(e->byteIndex).arg(e->byteIndex - n + 1);
    switch (type) {
      case 0:
        out += Bits(hi, lo) + QStringLiteral("= ") + name + QLatin1Char('\n');
        break;
      case 1:
        out += Bits(hi, lo) + QStringLiteral("= ") + name + QLatin1Char('\n');
        out += BitLines(*e, v, hi, lo, e->count);
        break;
      case 2: {
        if (v >= quint64(quint32(e->count))) continue;
        const QString meaning = v < 64 ? Text(*e, 1 + int(v)) : QString();
        if (!meaning.isEmpty()) {
          out += Bits(hi, lo) + QLatin1Char(' ') + name + QStringLiteral("= ") + meaning;
          out +=
              w < 4 ? QStringLiteral(" (%1)\n").arg(v) : QStringLiteral(" (") + Hex(v, (w + 3) / 4) + "h)\n";
        }
        break;
      }
      case 3:
        out += Bits(hi, lo) + QLatin1Char(' ') + name + QStringLiteral("= ") + Hex(v + offset, (w + 3) / 4) +
               (w < 4 ? "\n" : "h\n");
        break;
      case 4:
        out += Bits(hi, lo) + QLatin1Char(' ') + name + QStringLiteral("= ") + QString::number(v + offset) +
               (note.isEmpty() ? QString() : QLatin1Char(' ') + note) + QLatin1Char('\n');
        break;
      case 5:
        out += Bits(hi, lo) + QLatin1Char(' ') + name + QStringLiteral("= ") + Bin(v + offset, w) +
               QLatin1Char('b') + (note.isEmpty() ? QString() : QLatin1Char(' ') + note) + QLatin1Char('\n');
        break;
      case 6:
        out += Characters(v, hi, lo, name, note);
        break;
      case 21: {
        QString piece;
        for (int b = hi, k = 0; b >= lo && k < 32; --b, ++k) {
          const int bit = b - lo < 64 ? int((v >> (b - lo)) & 1u) : 0;
          const QString text = Text(*e, 1 + 2 * k + bit);
          if (!text.isEmpty()) piece += text + QLatin1Char(' ');
        }
        out += QStringLiteral(" [%1] ").arg(e->byteIndex) + name + QStringLiteral("= ") + piece +
               QStringLiteral(" (") + Hex(v, 2) + QStringLiteral("h)\n");
        break;
      }
      case 62: {
        const quint64 low = quint64(qint64(lo));
        const quint64 high = quint64(qint64(hi));
        const QString label = QStringLiteral(" [%1] ").arg(e->byteIndex) + name + QStringLiteral("= ");
        if (v >= low && v <= high) {
          out += label + QString::number(v) + NotePiece(note, v, 2) + QLatin1Char('\n');
        } else {
          const QString text = Text(*e, v < low ? 2 : 3);
          const quint8 byte = e->byteIndex >= 0 ? image[e->byteIndex] : 0;
          out += label + (text + QStringLiteral(" (") + Hex(byte, 2)).toUpper() + QStringLiteral("h)\n");
        }
        break;
      }
      default:
        if (type >= 13 && type <= 20) {
          out += Bits(hi, lo) + QStringLiteral("= ") + name + QLatin1Char('\n');
          out += BitLines(*e, v, hi, lo, w);
        } else if (type >= 22 && type <= 29) {
          if (v >= quint64(quint32(e->count))) continue;
          const QString meaning = v < 64 ? Text(*e, 1 + int(v)) : QString();
          if (!meaning.isEmpty())
            out += byteLabel + QLatin1Char(' ') + name + QStringLiteral("= ") + meaning +
                   QStringLiteral(" (") + Hex(v, 2 * n) + QStringLiteral("h)\n");
        } else if (type >= 30 && type <= 37) {
          const QString hex = Hex(v + offset, 2 * n);
          out += byteLabel + QLatin1Char(' ') + name + QStringLiteral("= ") + hex + QLatin1Char('h');
          if (!note.isEmpty())
            out += QLatin1Char(' ') + note + QStringLiteral(" (") + hex + QStringLiteral("h)");
          out += QLatin1Char('\n');
        } else if (type >= 38 && type <= 45) {
          out += byteLabel + QLatin1Char(' ') + name + QStringLiteral("= ") + QString::number(v + offset) +
                 NotePiece(note, v + offset, 2 * n) + QLatin1Char('\n');
        } else if (type >= 46 && type <= 53) {
          out += byteLabel + QLatin1Char(' ') + name + QStringLiteral("= ") + Bin(v + offset, 8 * n) +
                 QLatin1Char('b') + NotePiece(note, v + offset, 2 * n) + QLatin1Char('\n');
        } else if (type >= 54 && type <= 61) {
          out += Characters(v, hi, lo, name, note);
        }
        break;
    }
    if (e->flags == 1 && type != 0) state->selector = type == 62 ? state->accumulator : v;
  }
  return out;
}
