#include "ethernet/report/HexByteText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ParseCase {
  const char* text;
  std::vector<int> values;
};

TEST(HexByteText, ParsesUpToEightItems) {
  const ParseCase cases[] = {
      {"1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"1A XY 2B", {0x1A, 0x2B}},
      {"  0a\t\n ff  ", {0x0A, 0xFF}},
      {"1FF 0x10", {0xFF, 0x10}},  // low 8 bits; Qt's hex parse takes a 0x prefix
      {"G G G G G G G G 1", {}},   // a skipped item still counts toward the eight
      {"", {}},
  };
  for (const ParseCase& c : cases) {
    int values[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int count = -1;
    ParseHexByteList(QString::fromLatin1(c.text), values, &count);
    EXPECT_EQ(std::vector<int>(values, values + count), c.values) << c.text;
  }
  int count = 5;
  ParseHexByteList(QStringLiteral("12"), nullptr, &count);
  EXPECT_EQ(count, 0);
}

TEST(HexByteText, FormatsLowBytesWithoutLeadingZeros) {
  const int values[] = {0x0A, 0, 0x1FF, 0x10, -1, 1, 2, 3, 4};
  EXPECT_EQ(FormatHexByteList(values, 1), "A");
  EXPECT_EQ(FormatHexByteList(values + 1, 1), "0");
  EXPECT_EQ(FormatHexByteList(values + 2, 1), "FF");
  EXPECT_EQ(FormatHexByteList(values, 9), "A 0 FF 10 FF 1 2 3");
  EXPECT_EQ(FormatHexByteList(nullptr, 3), "");
  EXPECT_EQ(FormatHexByteList(values, 0), "");
  EXPECT_EQ(FormatHexByteList(values, -2), "");
  int parsed[8];
  int count = 0;
  ParseHexByteList(FormatHexByteList(values, 9), parsed, &count);
  EXPECT_EQ(std::vector<int>(parsed, parsed + count), (std::vector<int>{0xA, 0, 0xFF, 0x10, 0xFF, 1, 2, 3}));
}

TEST(HexByteText, BigEndianValueTakesTheFirstBytes) {
  const QByteArray bytes("\x12\x34\x56", 3);
  const QByteArray ten("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10);
  struct {
    QByteArray bytes;
    int n;
    quint64 value;
  } const cases[] = {
      {bytes, 2, 0x1234},
      {bytes, 3, 0x123456},
      {bytes, 5, 0x123456},
      {bytes, 0, 0},
      {bytes, -1, 0},
      {QByteArray(), 4, 0},
      {ten, 10, 0x030405060708090Aull},
      {QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8), 8, ~0ull},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BigEndianValue(c.bytes, c.n), c.value) << c.bytes.toHex().constData() << " n " << c.n;
}

}  // namespace
