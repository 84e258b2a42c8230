// Rate-dependent firmware ids of protocol selection.
#include <gtest/gtest.h>

#include "la/ProtocolSelection.h"

namespace {

TEST(ProtocolSelection, FirmwareIdsFollowRateOptionAndStorage) {
  struct Case {
    const char* what;
    ProtocolSelectionInput in;
    uint32_t id;
    bool maskHalfChanged, maskHalf;
  };
  constexpr uint32_t g = 0x2100000;
  const Case cases[] = {
      {"plain at 300 MHz with storage", {1000, 300000000, false, true, false, false}, 8054, false, false},
      {"and the root's storage mode", {1000, 300000000, false, true, false, true}, 8054 | 0x80, false, false},
      {"plain at 2 GHz with option", {1000, 2000000000, true, false, false, false}, 1005, true, true},
      {"plain at 2 GHz without option", {1000, 2000000000, false, false, false, false}, 1001, true, false},
      {"plain at 2.4 GHz with option", {1000, 2400000000, true, false, false, false}, 1055, true, true},
      {"plain at a rate not listed", {1000, 123456789, false, false, false, false}, 1000, false, false},
      {"plain ids below 300 stay", {299, 250000000, false, false, false, false}, 299, false, false},
      {"but take the storage offset", {299, 250000000, false, true, false, false}, 7299, false, false},
      {"plain 2730..3090 stay", {2730, 500000000, false, false, false, false}, 2730, false, false},
      {"plain id 100 never gets bit 7", {100, 0, false, false, false, true}, 100, false, false},
      {"grouped at 2 GHz with option",
       {g + 1040, 2000000000, true, false, false, false},
       g + 1005,
       true,
       true},
      {"grouped on the packet family",
       {g + 1040, 2000000000, true, false, true, false},
       g + 1024 + 4,
       false,
       false},
      {"grouped 15 modulo 50 stays",
       {g + 1065, 1000000000, false, false, false, false},
       g + 1065,
       false,
       false},
      {"grouped 16 modulo 50 with storage",
       {g + 1066, 1000000000, false, true, false, false},
       g + 1096,
       false,
       false},
      {"a listed grouped id stays",
       {0x210041A, 500000000, false, false, false, false},
       0x210041A,
       false,
       false},
      {"grouped at a rate not listed", {g + 1040, 123, false, false, false, false}, g + 1000, false, false},
      {"grouped with storage", {g + 1040, 500000000, false, true, false, false}, g + 1032, false, false},
      {"grouped storage skips the packet family",
       {g + 1040, 500000000, false, true, true, false},
       g + 1026,
       false,
       false},
  };
  for (const Case& c : cases) {
    const ProtocolSelection s = SelectProtocolForRate(c.in);
    EXPECT_EQ(s.firmwareId, c.id) << c.what;
    EXPECT_EQ(s.maskHalfChanged, c.maskHalfChanged) << c.what;
    if (c.maskHalfChanged) {
      EXPECT_EQ(s.maskHalf, c.maskHalf) << c.what;
    }
  }
}

}  // namespace
