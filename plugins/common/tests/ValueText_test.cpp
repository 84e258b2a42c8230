#include <gtest/gtest.h>

#include "ValueText.h"

namespace {

TEST(ValueText, EveryRadixWidthAndConversion) {
  struct Case {
    uint32_t flags;
    uint32_t value;
    int radix;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {0, 0x5, 0, 12, "005"},
      {0, 0x5, 0, 32, "00000005"},
      {0, 0x1FF, 0, 8, "FF"},
      {0, 0xABCDEF12, 0, 32, "ABCDEF12"},
      {0, 0x1FF, 1, 8, "511"},
      {0, 5, 3, 4, "0101"},
      {0, 5, 2, 7, "005"},
      {0, 0xFFFFFFFF, 2, 32, "37777777777"},
      {0, 0x80000001, 3, 32, "10000000000000000000000000000001"},
      {0, 0, 3, 1, "0"},
      {1, 6, 1, 8, "5"},
      {8, 5, 1, 8, "6"},
      {0, 0x20, 4, 8, "<Space>"},
      {0, 0x41, 4, 8, "'A'"},
      {0, 0x7F, 4, 8, "<DEL>"},
      {0, 0xC8, 4, 8, "<C8h>"},
      {0, 0x00, 4, 8, "<NUL>"},
      {0, 0x1F, 4, 8, "<US>"},
      {0, 65, 9, 8, ""},
  };
  for (const Case& c : cases) {
    char buffer[64] = "junk";
    const int n = FormatValueText(c.flags, c.value, c.radix, c.width, buffer, sizeof buffer, AsciiNames());
    EXPECT_STREQ(buffer, c.text) << c.value << " radix " << c.radix << " width " << c.width;
    EXPECT_EQ(n, int(strlen(c.text)));
  }
}

TEST(ValueText, CsvTableQuotesTheQuoteAndTheComma) {
  char buffer[16];
  FormatValueText(0, '"', 4, 8, buffer, sizeof buffer, AsciiNamesCsv());
  EXPECT_STREQ(buffer, "'\\\"'");
  FormatValueText(0, ',', 4, 8, buffer, sizeof buffer, AsciiNamesCsv());
  EXPECT_STREQ(buffer, "\"','\"");
  FormatValueText(0, ',', 4, 8, buffer, sizeof buffer, AsciiNames());
  EXPECT_STREQ(buffer, "','");
}

TEST(ValueText, TextIsCutToTheBuffer) {
  char buffer[5];
  EXPECT_EQ(FormatValueText(0, 0xFF, 3, 8, buffer, sizeof buffer, AsciiNames()), 4);
  EXPECT_STREQ(buffer, "1111");
  char digits[8];
  EXPECT_STREQ(BinaryText(digits, 3, 0b110101), "101");
  EXPECT_STREQ(BinaryText(digits, 7, 0), "0");
}

}  // namespace
