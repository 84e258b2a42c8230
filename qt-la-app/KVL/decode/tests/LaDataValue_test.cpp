// Label and bus values as text in every radix.
#include <gtest/gtest.h>

#include <vector>

#include "decode/LaDataValue.h"

namespace {

LaDataValue Value(std::vector<quint8> bytes, int width) {
  LaDataValue v(int(bytes.size()), width);
  for (size_t i = 0; i < bytes.size(); ++i) v.bytes[i] = bytes[i];
  return v;
}

struct Case {
  std::vector<quint8> bytes;
  int width;
  int radix;
  const char* text;
};

TEST(LaDataValue, TextInEveryRadix) {
  const std::vector<quint8> ones(8, 0xFF);
  const Case cases[] = {
      {{0xBC, 0x0A}, 12, LaDataValue::Hex, "ABC"},
      {{0xBC, 0x0A}, 12, LaDataValue::Octal, "5274"},
      {{0xBC, 0x0A}, 12, LaDataValue::Decimal, "2748"},
      {{0xBC, 0x0A}, 12, LaDataValue::Signed, "-1348"},
      {{0xBC, 0x0A}, 12, LaDataValue::Binary, "101010111100"},
      {{0x05}, 4, LaDataValue::Hex, "5"},
      {{0x05}, 4, LaDataValue::Binary, "0101"},
      {{0x05}, 4, LaDataValue::Octal, "05"},
      {{0xFF, 0x00}, -1, LaDataValue::Hex, "00FF"},
      {{0xFF, 0x00}, -1, LaDataValue::Signed, "255"},
      {{0x80}, 8, LaDataValue::Signed, "-128"},
      {{0x80}, 8, LaDataValue::Decimal, "128"},
      {ones, -1, LaDataValue::Decimal, "18446744073709551615"},
      {ones, 64, LaDataValue::Signed, "-1"},
      {ones, 64, LaDataValue::Binary, "1111111111111111111111111111111111111111111111111111111111111111"},
      {{0x41}, -1, LaDataValue::Ascii, "'A'"},
      {{0x0D}, -1, LaDataValue::Ascii, "<CR>"},
      {{0x20}, -1, LaDataValue::Ascii, "<Space>"},
      {{0x7F}, -1, LaDataValue::Ascii, "<DEL>"},
      {{0x27}, -1, LaDataValue::Ascii, "'''"},
      {{0x22}, -1, LaDataValue::Ascii, "'\"'"},
      {{0x80}, -1, LaDataValue::Ascii, "80"},
      {{0x41, 0x01}, -1, LaDataValue::Ascii, "0141"},
      {{0x12, 0x34}, 65, LaDataValue::Decimal, "00000000000003412"},
      {{0x34, 0x12}, 16, 5, "1234"},
      {{0x34, 0x12}, 16, 6, "1234"},
      {{0x34, 0x12}, 16, 7, "1234"},
      {{0x34, 0x12}, 0, LaDataValue::Hex, ""},
      {{0x34, 0x12}, 0, LaDataValue::Binary, ""},
  };
  for (const Case& c : cases) {
    const LaDataValue v = Value(c.bytes, c.width);
    EXPECT_EQ(v.ToString(c.radix).toStdString(), c.text) << "width " << c.width << " radix " << c.radix;
  }
}

TEST(LaDataValue, WideValuesStayHexadecimalAndWithinTheTextLimit) {
  LaDataValue v(40, -1);
  v.bytes[0] = 0x01;
  const QString text = v.ToString(LaDataValue::Decimal);
  EXPECT_EQ(text.size(), 63) << "80 digits do not fit: the lowest 63 are kept";
  EXPECT_TRUE(text.endsWith("01"));
}

TEST(LaDataValue, AndWithMasksEveryLength) {
  for (int length : {1, 2, 3, 4, 8, 16, 17}) {
    LaDataValue a(length, -1), mask(length, -1);
    for (int i = 0; i < length; ++i) {
      a.bytes[i] = quint8(0xF0 | i);
      mask.bytes[i] = quint8(i % 2 ? 0x0F : 0xFF);
    }
    a.AndWith(mask);
    for (int i = 0; i < length; ++i)
      EXPECT_EQ(a.bytes[i], quint8((0xF0 | i) & (i % 2 ? 0x0F : 0xFF))) << length << " byte " << i;
  }
  LaDataValue a(4, -1), shortMask(2, -1);
  a.bytes[3] = 0xAA;
  a.AndWith(shortMask);
  EXPECT_EQ(a.bytes[3], 0xAA) << "a shorter mask is not read past its end";
}

}  // namespace
