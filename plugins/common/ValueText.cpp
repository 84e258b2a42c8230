#include "ValueText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

struct NameTables {
  AsciiNameTable plain;
  AsciiNameTable csv;
  NameTables() {
    std::memset(plain, 0, sizeof plain);
    for (int c = 0; c < 128; ++c) {
      if (c < 32)
        std::snprintf(plain[c], 8, "%s", kControlNames[c]);
      else if (c == 32)
        std::snprintf(plain[c], 8, "<Space>");
      else if (c == 127)
        std::snprintf(plain[c], 8, "<DEL>");
      else
        std::snprintf(plain[c], 8, "'%c'", c);
    }
    std::memcpy(csv, plain, sizeof csv);
    std::snprintf(csv['"'], 8, "'\\\"'");
    std::snprintf(csv[','], 8, "\"','\"");
  }
};

const NameTables& tables() {
  static const NameTables t;
  return t;
}

uint32_t fromGray(uint32_t value) {
  uint32_t result = value & (1u << 29);
  for (int i = 28; i >= 0; --i) {
    const uint32_t bit = ((value >> i) ^ (result >> (i + 1))) & 1u;
    result |= bit << i;
  }
  return result;
}

int put(char* buffer, int size, const std::string& text) {
  if (!buffer || size <= 0) return 0;
  const int n = int(text.size()) < size - 1 ? int(text.size()) : size - 1;
  std::memcpy(buffer, text.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

}  // namespace

const AsciiNameTable& AsciiNames() { return tables().plain; }
const AsciiNameTable& AsciiNamesCsv() { return tables().csv; }

char* BinaryText(char* buffer, int maxDigits, uint64_t value) {
  char digits[65];
  int n = 0;
  do {
    digits[n++] = char('0' + (value & 1));
    value >>= 1;
  } while (value != 0 && n < 64);
  if (n > maxDigits) n = maxDigits;
  for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n < 0 ? 0 : n] = 0;
  return buffer;
}

int FormatValueText(uint32_t flags, uint32_t value, int radix, int width, char* buffer, int size,
                    const AsciiNameTable& names) {
  if (flags & 1u)
    value ^= value >> 1;
  else if (flags & 8u)
    value = fromGray(value);
  const bool whole = width >= 32 || width <= 0;
  const uint32_t masked = whole ? value : (value & ((1u << width) - 1u));
  char text[80];
  std::string out;
  switch (radix) {
    case 0: {
      const int w = whole ? 32 : width;
      const int digits = (w + 3) / 4;
      if (digits * 4 < 32) {
        std::snprintf(text, sizeof text, "%llX", (unsigned long long)(masked + (1ull << (4 * digits))));
        out = text + 1;
      } else {
        std::snprintf(text, sizeof text, "%X", masked);
        out = text;
        if (int(out.size()) < digits) out.insert(0, size_t(digits) - out.size(), '0');
      }
      for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
      break;
    }
    case 1:
      std::snprintf(text, sizeof text, "%u", value);
      out = text;
      break;
    case 2: {
      const int w = whole ? 32 : width;
      const int digits = (w + 2) / 3;
      if (digits * 3 < 32) {
        std::snprintf(text, sizeof text, "%llo", (unsigned long long)(masked + (1ull << (3 * digits))));
        out = text + 1;
      } else {
        std::snprintf(text, sizeof text, "%o", masked);
        out = text;
      }
      break;
    }
    case 3: {
      if (!whole) {
        BinaryText(text, 64, uint64_t(masked) + (1ull << width));
        out = text + 1;
      } else {
        out = BinaryText(text, 64, masked);
      }
      const int w = whole ? 32 : width;
      if (int(out.size()) < w) out.insert(0, size_t(w) - out.size(), '0');
      break;
    }
    case 4: {
      const unsigned c = value & 0xFFu;
      if (c >= 0x80) {
        std::snprintf(text, sizeof text, "<%Xh>", c);
        out = text;
      } else {
        out.assign(names[c], strnlen(names[c], 8));
      }
      break;
    }
    default:
      break;
  }
  return put(buffer, size, out);
}
