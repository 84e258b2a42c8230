#include "trigger/pattern/BitPattern.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxTextLength = 79;
constexpr int kMaxDecimalDigits = 65;

int ClampedCount(const BitPattern& p) { return std::clamp<int>(p.bitCount, 0, BitPattern::kMaxBits); }

bool IsRunChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'H' || c == 'X'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return c - 'A' + 10;
}

void FillX(BitPattern& p, int n) { std::memset(p.bits, 'X', size_t(n)); }

}  // namespace

uint64_t BitPattern::Value() const {
  const int n = ClampedCount(*this);
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 1) | (bits[i] == '1' ? 1u : 0u);
  return v;
}

uint64_t BitPattern::Mask() const {
  const int n = ClampedCount(*this);
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 1) | (bits[i] != 'X' ? 1u : 0u);
  return v;
}

bool BitPatternToText(const BitPattern& pattern, char* out, int radix) {
  const int n = ClampedCount(pattern);
  const char* b = pattern.bits;
  const int firstGroup = (n % 4) ? n % 4 : 4;

  auto writeBinary = [&] {
    std::memcpy(out, b, size_t(n));
    out[n] = 'b';
    out[n + 1] = 0;
  };

  if (std::find(b, b + n, 'X') != b + n) {
    for (int start = 0; start < n;) {
      const int len = start == 0 ? std::min(firstGroup, n) : 4;
      const int xs = int(std::count(b + start, b + start + len, 'X'));
      if (xs != 0 && xs != len) {
        writeBinary();
        return true;
      }
      start += len;
    }
  }

  if (radix == 2) {
    writeBinary();
  } else if (radix == 10) {
    uint32_t acc = 0;
    for (int i = 0; i < n; ++i) acc = (acc << 1) + (b[i] == '1' ? 1u : 0u);
    // The decimal form holds 32 bits and reads them as signed.
    std::sprintf(out, "%d", int32_t(acc));
  } else if (radix == 16) {
    int o = 0;
    for (int start = 0; start < n;) {
      const int len = start == 0 ? std::min(firstGroup, n) : 4;
      if (std::count(b + start, b + start + len, 'X') == len) {
        out[o++] = 'X';
      } else {
        int v = 0;
        for (int i = 0; i < len; ++i) v = (v << 1) | (b[start + i] == '1');
        out[o++] = "0123456789ABCDEF"[v];
      }
      start += len;
    }
    out[o++] = 'h';
    out[o] = 0;
  }
  return true;
}

bool ParseBitPatternText(BitPattern& pattern, const char* text) {
  if (!text || !text[0]) return false;
  const int count = ClampedCount(pattern);
  std::memset(pattern.bits, '0', sizeof pattern.bits);

  // Upper-case Latin-1 copy, cut to the longest text the editors take.
  char t[kMaxTextLength + 64];
  {
    int lead = 0;
    while (text[lead] == ' ' || text[lead] == ',') ++lead;
    int n = 0;
    for (; text[lead + n] && n < int(sizeof t) - 1; ++n) {
      char c = text[lead + n];
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      t[n] = c;
    }
    t[n] = 0;
    if (n > kMaxTextLength) t[kMaxTextLength] = 0;
  }

  int placed = 0;
  int pos = 0;
  bool first = true;
  for (;;) {
    while (t[pos] == ' ' || t[pos] == ',') ++pos;
    if (!t[pos] && !first) return true;
    int end = pos;
    while (IsRunChar(t[end])) ++end;
    const int runLen = end - pos;
    const char* run = t + pos;
    auto fail = [&] {
      FillX(pattern, count);
      return !first;
    };
    if (runLen == 0) return fail();
    const char last = run[runLen - 1];
    if (last == 'B' || last == 'H') {
      const bool binary = last == 'B';
      const int digits = runLen - 1;
      for (int i = 0; i < digits; ++i) {
        const char c = run[i];
        const bool ok = binary ? (c == '0' || c == '1' || c == 'X')
                               : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'X');
        if (!ok) return fail();
      }
      int n = binary ? digits : 4 * digits;
      n = std::min(n, count - placed);
      if (n > 0) {
        // Earlier segments move up to make room at the low end.
        std::memmove(pattern.bits + count - placed - n, pattern.bits + count - placed, size_t(placed));
        char* dst = pattern.bits + count - n;
        if (binary) {
          std::memcpy(dst, run, size_t(n));
        } else {
          const int used = (n + 3) / 4;
          int firstBits = n % 4 ? n % 4 : 4;
          int o = 0;
          for (int d = 0; d < used; ++d) {
            const int bitsHere = d == 0 ? firstBits : 4;
            const char c = run[d];
            for (int k = bitsHere - 1; k >= 0; --k)
              dst[o++] = c == 'X' ? 'X' : ((HexValue(c) >> k) & 1 ? '1' : '0');
          }
        }
        placed += n;
      }
      pos = end;
      first = false;
      continue;
    }
    // Decimal: the whole pattern comes from the value's low bits.
    if (runLen > kMaxDecimalDigits) return fail();
    for (int i = 0; i < runLen; ++i)
      if (run[i] < '0' || run[i] > '9') return fail();
    uint32_t v = 0;
    for (int i = 0; i < runLen; ++i) v = v * 10u + uint32_t(run[i] - '0');
    for (int i = count - 1; i >= 0; --i) {
      pattern.bits[i] = (v & 1u) ? '1' : '0';
      v >>= 1;
    }
    return true;
  }
}

bool SetBitPatternFromValueMask(BitPattern& pattern, uint8_t value, uint8_t mask) {
  const int count = pattern.bitCount > BitPattern::kMaxBits ? BitPattern::kMaxBits : pattern.bitCount;
  for (int i = 0; i < count; ++i) {
    const int bit = count - 1 - i;
    if (count > 8 || !(mask & (1u << bit)))
      pattern.bits[i] = 'X';
    else
      pattern.bits[i] = (value & (1u << bit)) ? '1' : '0';
  }
  return true;
}
