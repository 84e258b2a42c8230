#include "zqplatform/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteOrder, FieldsAreLittleEndianAndReadBackExactly) {
  std::array<uint8_t, 8> bytes{};
  zqplatform::put16(bytes.data(), 0xA1B2);
  EXPECT_EQ(bytes[0], 0xB2);
  EXPECT_EQ(bytes[1], 0xA1);
  EXPECT_EQ(zqplatform::get16(bytes.data()), 0xA1B2);

  zqplatform::put32(bytes.data(), 0x96946217u);
  EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
            (std::array<uint8_t, 4>{0x17, 0x62, 0x94, 0x96}));
  EXPECT_EQ(zqplatform::get32(bytes.data()), 0x96946217u);

  zqplatform::put64(bytes.data(), 0x0102030405060708ull);
  EXPECT_EQ(bytes[0], 0x08);
  EXPECT_EQ(bytes[7], 0x01);
  EXPECT_EQ(zqplatform::get64(bytes.data()), 0x0102030405060708ull);
}
