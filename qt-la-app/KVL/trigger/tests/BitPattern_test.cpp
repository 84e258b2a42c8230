#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "trigger/pattern/BitPattern.h"

namespace {

BitPattern Make(int bits, const char* chars = nullptr) {
  BitPattern p;
  std::memset(p.bits, '?', sizeof p.bits);
  p.terminator = 0;
  p.bitCount = bits;
  if (chars) std::memcpy(p.bits, chars, std::strlen(chars));
  return p;
}

std::string Chars(const BitPattern& p) { return std::string(p.bits, size_t(p.bitCount)); }

std::string Text(const BitPattern& p, int radix) {
  char buf[80] = "unchanged";
  BitPatternToText(p, buf, radix);
  return buf;
}

}  // namespace

TEST(BitPattern, ParseTable) {
  const struct {
    const char* text;
    int bits;
    const char* chars;
    bool ok;
  } cases[] = {
      {"1010b", 4, "1010", true},
      {"1010b", 8, "00001010", true},
      {"3Fh", 6, "111111", true},
      {"x5H", 8, "XXXX0101", true},
      {"ABCh", 6, "101011", true},
      {"300", 8, "00101100", true},
      {"  ,12", 8, "00001100", true},
      {"0Fh ", 8, "00001111", true},
      {"1b 0Fh", 12, "000100001111", true},
      {"1b 5", 12, "000000000101", true},
      {"h", 4, "0000", true},
      {"b", 4, "0000", true},
      {"X", 1, "X", false},
      {"X", 4, "XXXX", false},
      {"12A", 4, "XXXX", false},
      {"1012B", 4, "XXXX", false},
      {"1H2H", 4, "XXXX", false},
      {"-1", 4, "XXXX", false},
      {"111111111b", 4, "1111", true},
  };
  for (const auto& c : cases) {
    BitPattern p = Make(c.bits);
    EXPECT_EQ(c.ok, ParseBitPatternText(p, c.text)) << c.text;
    EXPECT_EQ(c.chars, Chars(p)) << c.text;
  }
  BitPattern p = Make(4, "1X01");
  EXPECT_FALSE(ParseBitPatternText(p, ""));
  EXPECT_EQ("1X01", Chars(p)) << "empty text leaves the pattern";
}

TEST(BitPattern, FormatTable) {
  const struct {
    int bits;
    const char* chars;
    int radix;
    const char* text;
  } cases[] = {
      {6, "111111", 16, "3Fh"},   {6, "111111", 2, "111111b"}, {6, "111111", 10, "63"},
      {8, "XXXX0101", 16, "X5h"}, {8, "XXXX0101", 10, "5"},    {4, "1XX0", 2, "1XX0b"},
      {4, "1XX0", 10, "1XX0b"},   {4, "1XX0", 16, "1XX0b"},    {0, "", 2, "b"},
      {0, "", 16, "h"},           {5, "X0001", 16, "X1h"},     {5, "10001", 7, "unchanged"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, Text(Make(c.bits, c.chars), c.radix)) << c.chars << " radix " << c.radix;
}

TEST(BitPattern, BinaryAndHexTextsRoundTrip) {
  const char* patterns[] = {
      "1", "X", "10X1", "XXXX0101", "1XXXX", "0000000000000001", "X1X1X1X1X1X1X1X1X1X1X1"};
  for (const char* chars : patterns) {
    const int n = int(std::strlen(chars));
    const BitPattern p = Make(n, chars);
    for (int radix : {2, 16}) {
      const std::string text = Text(p, radix);
      BitPattern back = Make(n);
      EXPECT_TRUE(ParseBitPatternText(back, text.c_str())) << text;
      EXPECT_EQ(chars, Chars(back)) << text;
    }
  }
  const BitPattern p = Make(8, "X0X11010");
  EXPECT_EQ(0x1Au, p.Value());
  EXPECT_EQ(0x5Fu, p.Mask());
}
