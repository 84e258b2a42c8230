#include <gtest/gtest.h>
#include <cstring>
#include <vector>

#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace {

std::vector<uint8_t> Pack(const uint8_t* section, bool extended) {
  std::vector<uint8_t> out(89, 0xAA);
  EXPECT_EQ(89, PackClauseCommon(section, out.data(), extended));
  return out;
}

// Payload bytes that are not zero, as (index, value) pairs.
std::vector<std::pair<int, int>> NonZero(const std::vector<uint8_t>& v) {
  std::vector<std::pair<int, int>> r;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i]) r.emplace_back(int(i), v[i]);
  return r;
}

using Pairs = std::vector<std::pair<int, int>>;

TrigCmdBlob& ScratchBlob() {
  static TrigCmdBlob blob;
  return blob;
}

}  // namespace

TEST(PackClauseCommon, WorkedExamples) {
  uint8_t zero[88] = {};
  EXPECT_EQ(Pairs{}, NonZero(Pack(zero, false)));
  EXPECT_EQ((Pairs{{41, 0xFF}, {42, 0xFF}, {87, 0xFF}}), NonZero(Pack(zero, true)));

  uint8_t oneState[88] = {};
  oneState[3] = 0x01;
  oneState[4] = 0x01;
  oneState[6] = 0x02;
  oneState[10] = 0x01;
  EXPECT_EQ((Pairs{{3, 0x01}, {20, 0x01}, {26, 0x01}, {31, 0x01}}), NonZero(Pack(oneState, false)));
}

TEST(PackClauseCommon, FieldsLandInTheirBytes) {
  uint8_t c[88] = {};
  c[0] = 0x11;
  c[1] = 0x22;
  c[2] = 0x33;
  c[3] = 0xF3;  // high nibble reserved
  uint8_t* s2 = c + 4 + 7 * 2;
  s2[0] = 0x0C;
  s2[1] = 0x5E;  // next 5 - 1, timers 0xE
  s2[2] = 0xFF;  // every flag
  s2[3] = 0x81;
  s2[4] = 0x7B;
  s2[5] = 0x31;  // AND, bits 4-5 = 3
  s2[6] = 0xF9;  // else nibble 9
  uint8_t* s7 = c + 4 + 7 * 7;
  s7[1] = 0xA0;
  c[60] = 0x43;
  c[61] = 0xFF;  // counter state 8
  c[62] = 0x65;
  c[63] = 0x22;  // counter state 9
  c[64] = 0xFF;
  c[65] = 0xFF;
  c[66] = 0x01;  // counter 1 = 0x1FFFF
  c[68] = 0x34;
  c[69] = 0x12;
  for (int i = 0; i < 8; ++i) c[72 + i] = uint8_t(0x10 + i);
  for (int i = 0; i < 8; ++i) c[80 + i] = uint8_t(0x20 + i);

  const std::vector<uint8_t> p = Pack(c, true);
  const struct {
    int byte;
    int value;
  } expect[] = {
      {0, 0x11},  {1, 0x22},  {2, 0x33},  {7, 0x0C},  {8, 0x0E},  {19, 0x04}, {20, 0x03}, {21, 0x50},
      {24, 0x3A}, {25, 0x05}, {27, 0x09}, {30, 0x64}, {31, 0x04}, {32, 0x01}, {33, 0x04}, {34, 0x03},
      {35, 0x04}, {36, 0x01}, {37, 0x04}, {38, 0x03}, {39, 0x04}, {40, 0x01}, {41, 0xFF}, {42, 0xFF},
      {43, 0x08}, {44, 0x00}, {45, 0xFF}, {46, 0x7F}, {47, 0x34}, {48, 0x12}, {49, 0x10}, {54, 0x15},
      {55, 0x20}, {60, 0x25}, {65, 0x81}, {66, 0x0B}, {77, 0x04}, {79, 0x07}, {87, 0xFF}, {88, 0x0C},
  };
  for (const auto& e : expect) EXPECT_EQ(e.value, p[size_t(e.byte)]) << "byte " << e.byte;
  const std::vector<uint8_t> plain = Pack(c, false);
  for (int b : {41, 42, 43, 44, 87, 88})
    EXPECT_EQ(0, plain[size_t(b)]) << "byte " << b << " without extension";
}

TEST(PackClauseCommon, SecondSetsOfTwoStatesOrTogether) {
  uint8_t c[88] = {};
  c[4 + 5] = 0x30;
  c[4 + 7 + 5] = 0x30;
  EXPECT_EQ(0x07, Pack(c, true)[88]);
}

TEST(TrigCmdBlob, MapTrigHwChannel) {
  const struct {
    int ch;
    bool remap, high;
    int out;
  } cases[] = {
      {3, true, true, 255},  {4, true, true, 0},    {33, true, false, 255}, {36, true, false, 32},
      {31, true, false, 31}, {40, false, true, 40}, {35, true, false, 255}, {32, true, false, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.out, MapTrigHwChannel(c.ch, c.remap, c.high)) << c.ch << c.remap << c.high;
}

TEST(TrigCmdBlob, ProtocolBuilderI2C) {
  const uint8_t channels[2] = {5, 6};
  uint8_t fixed[26];
  for (int i = 0; i < 26; ++i) fixed[i] = uint8_t(0xA0 + i);
  uint8_t records[2 * 18];
  for (int i = 0; i < 36; ++i) records[i] = uint8_t(i + 1);

  TrigCmdBlob blob;
  ASSERT_EQ(307, BuildProtocolTrigBlob(&blob, 9, channels, 2, fixed, records, 2, false, nullptr, false));
  ASSERT_EQ(307, blob.length());
  EXPECT_EQ(5, blob.at(8));
  EXPECT_EQ(6, blob.at(9));
  for (int i = 0; i < 48; ++i)
    if (i != 8 && i != 9) {
      ASSERT_EQ(0, blob.at(i)) << i;
    }

  uint8_t section[88] = {};
  section[3] = 1;
  section[4] = 0x03;
  section[6] = 0x02;
  section[10] = 1;
  const std::vector<uint8_t> clause = Pack(section, false);
  EXPECT_EQ(0, std::memcmp(clause.data(), blob.data() + 48, 89));
  EXPECT_EQ(0, std::memcmp(fixed, blob.data() + 137, 26));
  EXPECT_EQ(0, std::memcmp(records, blob.data() + 163, 36));
  for (int i = 163 + 36; i < 307; ++i) ASSERT_EQ(0, blob.at(i)) << i;

  const uint8_t highRate[2] = {2, 6};
  BuildProtocolTrigBlob(&blob, 9, highRate, 2, fixed, records, 2, true, nullptr, false);
  EXPECT_EQ(255, blob.at(8));
  EXPECT_EQ(2, blob.at(9));
}

TEST(TrigCmdBlob, ProtocolBuilderChannelsPrefixAndLimits) {
  uint8_t channels[40];
  for (int i = 0; i < 40; ++i) channels[i] = uint8_t(i);
  TrigCmdBlob blob;
  ASSERT_EQ(532, BuildProtocolTrigBlob(&blob, 17, channels, 27, nullptr, nullptr, 0, false, nullptr, false));
  for (int i = 0; i < 27; ++i) EXPECT_EQ(i, blob.at(8 + i));
  for (int i = 35; i < 48; ++i) EXPECT_EQ(255, blob.at(i)) << i;

  EXPECT_EQ(0, BuildProtocolTrigBlob(&blob, 53, channels, 2, nullptr, nullptr, 0, false, nullptr, false));
  EXPECT_TRUE(blob.isEmpty());

  // Every table entry fits its own capacity.
  for (int id = 0; id < 60; ++id) {
    const ProtocolTrigLayout* l = FindProtocolTrigLayout(id);
    if (!l) continue;
    EXPECT_LE(l->prefix + 89 + l->fixedBlock + l->capacity * l->recordSize, l->payload) << id;
  }

  // LTPI: a 16-byte prefix ahead of the clause; more records than fit are cut.
  uint8_t prefix[16];
  for (int i = 0; i < 16; ++i) prefix[i] = uint8_t(0xC0 + i);
  std::vector<uint8_t> records(20 * 36, 0x5A);
  const uint8_t fixed[3] = {1, 2, 3};
  ASSERT_EQ(592,
            BuildProtocolTrigBlob(&blob, 52, channels, 4, fixed, records.data(), 20, false, prefix, false));
  EXPECT_EQ(0, std::memcmp(prefix, blob.data() + 48, 16));
  EXPECT_EQ(0xFF, blob.at(64 + 3)) << "twelve conditions fill the eight-bit mask";
  EXPECT_EQ(1, blob.at(64 + 89));
  EXPECT_EQ(0x5A, blob.at(64 + 89 + 3 + 12 * 36 - 1));
  for (int i = 64 + 89 + 3 + 12 * 36; i < 592; ++i) ASSERT_EQ(0, blob.at(i)) << i;
}

TEST(TrigCmdBlob, SequentialClause) {
  uint8_t c[88];
  std::memset(c, 0xEE, sizeof c);
  InitSequentialClause(c, 2);
  EXPECT_EQ(1, c[3]);
  EXPECT_EQ(0x01, c[4]);
  EXPECT_EQ(0x0020, LeBytes::Get16(c + 5));
  EXPECT_EQ(1, c[10]);
  EXPECT_EQ(0x02, c[11]);
  EXPECT_EQ(0x0200, LeBytes::Get16(c + 12));
  EXPECT_EQ(0x01, c[14]);
  EXPECT_EQ(0x0020, LeBytes::Get16(c + 15));
  EXPECT_EQ(1, c[17]);
  EXPECT_EQ(0, c[60]);
  EXPECT_EQ(0, c[87]);

  InitSequentialClause(c, 1);
  EXPECT_EQ(0x0200, LeBytes::Get16(c + 5));
  EXPECT_EQ(0, c[11]);
}

TEST(TrigCmdBlob, LengthOfEveryProtocolId) {
  const struct {
    int id;
    int length;
  } cases[] = {
      {9, 307},   {27, 307}, {28, 307}, {32, 307}, {17, 532}, {18, 476},  {19, 679}, {21, 516},
      {22, 584},  {24, 216}, {30, 464}, {35, 348}, {36, 216}, {37, 1656}, {39, 528}, {40, 592},
      {46, 1008}, {47, 408}, {48, 564}, {49, 504}, {50, 504}, {52, 592},  {54, 700}, {55, 700},
  };
  for (const auto& c : cases) {
    TrigCmdBlob blob;
    EXPECT_EQ(c.length,
              BuildProtocolTrigBlob(&blob, c.id, nullptr, 0, nullptr, nullptr, 0, false, nullptr, false))
        << c.id;
    EXPECT_EQ(c.length, blob.length());
    EXPECT_EQ(255, blob.at(8)) << c.id << ": unfilled channel bytes are not connected";
  }
  for (int id : {0, 2, 8, 10, 53, 56, -1})
    EXPECT_EQ(
        0, BuildProtocolTrigBlob(&ScratchBlob(), id, nullptr, 0, nullptr, nullptr, 0, false, nullptr, false));
}
