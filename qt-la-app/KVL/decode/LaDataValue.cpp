#include "decode/LaDataValue.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

QString AsciiName(quint8 code) {
  if (code < 32) return QString::fromLatin1(kControlNames[code]);
  if (code == 32) return QStringLiteral("<Space>");
  if (code == 127) return QStringLiteral("<DEL>");
  return QString('\'') + QChar(code) + QChar('\'');
}

// The hexadecimal text holds at most this many digits.
constexpr int kMaxHexDigits = 63;

}  // namespace

LaDataValue::LaDataValue(int byteLength, int bitWidth) { Resize(byteLength, bitWidth); }

LaDataValue::~LaDataValue() { delete[] bytes; }

LaDataValue::LaDataValue(const LaDataValue& other) { *this = other; }

LaDataValue& LaDataValue::operator=(const LaDataValue& other) {
  if (this == &other) return *this;
  Resize(other.byteLength, other.bitWidth);
  if (byteLength > 0) std::memcpy(bytes, other.bytes, size_t(byteLength));
  return *this;
}

void LaDataValue::Resize(int length, int width) {
  if (length != byteLength) {
    delete[] bytes;
    bytes = length > 0 ? new quint8[size_t(length)] : nullptr;
    byteLength = length > 0 ? length : 0;
  }
  bitWidth = width;
  Clear();
}

void LaDataValue::Clear() {
  if (byteLength > 0) std::memset(bytes, 0, size_t(byteLength));
}

void LaDataValue::SetBit(int bit, bool on) {
  if (bit < 0 || bit >= 8 * byteLength) return;
  const quint8 mask = quint8(1u << (bit & 7));
  if (on)
    bytes[bit >> 3] |= mask;
  else
    bytes[bit >> 3] &= quint8(~mask);
}

bool LaDataValue::operator==(const LaDataValue& other) const {
  return byteLength == other.byteLength &&
         (byteLength == 0 || std::memcmp(bytes, other.bytes, size_t(byteLength)) == 0);
}

void LaDataValue::AndWith(const LaDataValue& other) {
  if (other.byteLength < byteLength || byteLength == 0) return;
  // Whole words where the length allows it: samples of 2, 4, 8 and 16 bytes
  // are the common case and this runs once per sample of a capture.
  switch (byteLength) {
    case 2:
    case 4:
    case 8: {
      quint64 a = 0, b = 0;
      std::memcpy(&a, bytes, size_t(byteLength));
      std::memcpy(&b, other.bytes, size_t(byteLength));
      a &= b;
      std::memcpy(bytes, &a, size_t(byteLength));
      return;
    }
    case 16: {
      quint64 a[2], b[2];
      std::memcpy(a, bytes, 16);
      std::memcpy(b, other.bytes, 16);
      a[0] &= b[0];
      a[1] &= b[1];
      std::memcpy(bytes, a, 16);
      return;
    }
    default:
      for (int i = 0; i < byteLength; ++i) bytes[i] &= other.bytes[i];
  }
}

QString LaDataValue::ToString(int radix) const {
  if (bitWidth > 64 || byteLength > 8) radix = Hex;
  quint64 v = 0;
  for (int i = 0; i < byteLength && i < 8; ++i) v |= quint64(bytes[i]) << (8 * i);
  const int n = bitWidth == -1 ? 8 * byteLength : bitWidth;
  auto masked = [&](int bits) { return bits >= 64 ? v : (bits <= 0 ? 0 : v & ((quint64(1) << bits) - 1)); };

  switch (radix) {
    case Decimal:
      return QString::number(masked(8 * byteLength));
    case Octal: {
      const QString digits = QString::number(masked(n), 8);
      return digits.rightJustified((n + 2) / 3, '0');
    }
    case Binary: {
      QString text;
      for (int bit = qMin(n, 64) - 1; bit >= 0; --bit) text += (v >> bit) & 1 ? '1' : '0';
      return text;
    }
    case Ascii: {
      bool plain = byteLength > 0 && bytes[0] <= 0x7F;
      for (int i = 1; plain && i < byteLength; ++i) plain = bytes[i] == 0;
      if (plain) return AsciiName(bytes[0]);
      break;
    }
    case Signed: {
      quint64 m = masked(n);
      if (n > 0 && n < 64 && ((m >> (n - 1)) & 1)) m |= ~((quint64(1) << n) - 1);
      return QString::number(qint64(m));
    }
    default:
      break;
  }
  // Hexadecimal, the most significant printed byte first.
  int d = bitWidth == -1 ? 2 * byteLength : (bitWidth + 3) / 4;
  if (d <= 0) return QString();
  // A value wider than the text holds keeps its lowest digits.
  d = qMin(d, kMaxHexDigits);
  char text[kMaxHexDigits + 2] = {};
  int produced = 0;
  for (int b = (d - 1) / 2; b >= 0 && produced < d; --b) {
    const quint8 byte = b < byteLength ? bytes[b] : 0;
    const int width = (produced == 0 && (d & 1)) ? 1 : 2;
    if (width == 1)
      std::snprintf(text + produced, 2, "%X", byte & 0x0F);
    else
      std::snprintf(text + produced, 3, "%02X", byte);
    produced += width;
  }
  return QString::fromLatin1(text, produced);
}
