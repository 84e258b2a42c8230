// The DPCD register map: its size and order, the records every area holds,
// and the last-matching-variant rule on the telling registers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "DpcdRegisterMap.h"

namespace {

// The name the decoders pick for one DP version bit (no eDP, 8b/10b coding):
// the last variant whose masks hold it.
std::string NameFor(uint32_t address, uint32_t dpBit, uint32_t edpBit = 0) {
  const DpcdRegister* r = FindDpcdRegister(address);
  if (!r) return "<none>";
  std::string name = "<no match>";
  for (int i = 0; i < r->variantCount; ++i) {
    const DpcdRegisterVariant& v = r->variants[i];
    const bool versions =
        edpBit && v.edpVersionMask ? (edpBit & v.edpVersionMask) : (dpBit & v.dpVersionMask);
    if (versions && (v.codingMask & kDpcdCoding8b10b)) name = v.name;
  }
  return name;
}

}  // namespace

TEST(DpcdRegisterMap, SizesOrderAndFirstRecord) {
  int sizes[2] = {-1, -1};
  EXPECT_EQ(DpAuxTableSizes(sizes), sizes);
  EXPECT_EQ(sizes[0], 1485);
  EXPECT_EQ(sizes[1], 8);
  EXPECT_EQ(DpAuxTableSizes(nullptr), nullptr);
  EXPECT_EQ(DpcdRegisterMap[0].address, 0u);
  EXPECT_STREQ(DpcdRegisterMap[0].variants[0].name, "DPCD_REV");
  EXPECT_EQ(DpcdRegisterMap[kDpcdRegisterCount - 1].address, 0xFFF01u);
  for (int i = 1; i < kDpcdRegisterCount; ++i)
    ASSERT_LT(DpcdRegisterMap[i - 1].address, DpcdRegisterMap[i].address) << "record " << i;
  for (const DpcdRegister& r : DpcdRegisterMap) {
    ASSERT_LE(r.address, 0xFFFFFu);
    ASSERT_GE(r.variantCount, 1);
    ASSERT_LE(r.variantCount, 5);
    for (int k = 0; k < r.variantCount; ++k) {
      const DpcdRegisterVariant& v = r.variants[k];
      ASSERT_GT(std::strlen(v.name), 0u);
      ASSERT_NE(v.codingMask, 0u);
      ASSERT_TRUE(v.dpVersionMask || v.edpVersionMask) << std::hex << r.address;
    }
  }
}

TEST(DpcdRegisterMap, RecordsByArea) {
  struct Area {
    uint32_t first, last;
    int records;
  };
  // Record counts of the address areas, and some addresses that have none.
  const Area areas[] = {
      {0x00000, 0x000FF, 164}, {0x00100, 0x001FF, 59},  {0x00200, 0x002BF, 92}, {0x002C0, 0x002FF, 2},
      {0x00300, 0x005FF, 36},  {0x00600, 0x006FF, 1},   {0x00700, 0x007FF, 69}, {0x01000, 0x01FFF, 4},
      {0x02000, 0x020FF, 26},  {0x02200, 0x022FF, 83},  {0x02300, 0x023FF, 24}, {0x03000, 0x030FF, 63},
      {0x03100, 0x031FF, 11},  {0x60000, 0x61FFF, 34},  {0x68000, 0x680FF, 17}, {0x69000, 0x695FF, 32},
      {0xE0000, 0xE01FF, 59},  {0xF0000, 0xF02FF, 707}, {0xFFF00, 0xFFFFF, 2}};
  for (const Area& a : areas) {
    int n = 0;
    for (const DpcdRegister& r : DpcdRegisterMap) n += r.address >= a.first && r.address <= a.last;
    EXPECT_EQ(n, a.records) << std::hex << a.first;
  }
  for (uint32_t none : {0x00052u, 0x01001u, 0x002C2u, 0xF002Fu, 0xFFF02u})
    EXPECT_EQ(FindDpcdRegister(none), nullptr);
}

TEST(DpcdRegisterMap, RepeaterBlocksRepeatTheFirst) {
  for (int block = 1; block < 8; ++block) {
    for (uint32_t offset = 0; offset < 0x50; ++offset) {
      const DpcdRegister* first = FindDpcdRegister(0xF0010 + offset);
      const DpcdRegister* copy = FindDpcdRegister(0xF0010 + 0x50 * uint32_t(block) + offset);
      ASSERT_EQ(first == nullptr, copy == nullptr) << std::hex << offset;
      if (first) {
        EXPECT_STREQ(first->variants[0].name, copy->variants[0].name);
      }
    }
  }
  EXPECT_STREQ(FindDpcdRegister(0xF0060)->variants[0].name, "TRAINING_PATTERN_SET_PHY_REPEATER");
}

TEST(DpcdRegisterMap, LastMatchingVariantWins) {
  const struct {
    uint32_t address;
    uint32_t dp, edp;
    const char* name;
  } cases[] = {
      {0x00001, 0x040, 0, "MAX_LINK_RATE"},           // DP 1.4a
      {0x00001, 0x080, 0, "8b/10b_MAX_LINK_RATE"},    // DP 2.0
      {0x00001, 0x100, 0, "8b10b_MAX_LINK_RATE"},     // DP 2.1
      {0x00001, 0x200, 0, "8b10b_MAX_LINK_RATE"},     // DP 2.1a
      {0x00001, 0x010, 0x10, "MAX_LINK_RATE"},        // eDP 1.4b
      {0x00001, 0x080, 0x20, "8b10b_MAX_LINK_RATE"},  // eDP 1.5
      {0x00080, 0x001, 0, "RESERVED"},                // DP 1.0
      {0x00080, 0x002, 0, "DFPX_CAP"},                // DP 1.1a
      {0x002C0, 0x002, 0, "<no match>"},              // before DP 1.2
      {0x002C0, 0x004, 0, "PAYLOAD_TABLE_UPDATE_STATUS"},
      {0x02307, 0x080, 0, "RX_LANE_MARGINING_CAPABILITY"},
      {0x02307, 0x080, 0x20, "RESERVED"},  // eDP 1.5
      {0x00004, 0x3FF, 0, "NORP & DP_PWR_VOLTAGE_CAP"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameFor(c.address, c.dp, c.edp), c.name) << std::hex << c.address;
}
