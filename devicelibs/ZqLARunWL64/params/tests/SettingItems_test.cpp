#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "params/SettingItems.h"
#include "params/tests/EncoderTable.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using zqparams::cParamBase;

TEST(SettingItems, GtxItemsReachTheirXrnFields) {
  const auto item = [](int n, uint32_t value) {
    return [=](cParamBase& e) { return int64_t{zqparams::SetGTXParamItem(e, n, value)}; };
  };
  const std::vector<EncoderRow> rows = {
      {"item 0: value", item(0, 0xCAFEBABE), 1, {{324, Le32(0xCAFEBABE)}}},
      {"item 1: mode", item(1, 2), 1, {{328, Bytes({2})}}},
      {"item 2: bit 0", item(2, 5), 1, {{329, Bytes({0x01})}}},
      {"item 3: mode", item(3, 1), 1, {{328, Bytes({1})}}},
      {"item 4: bit 2", item(4, 1), 1, {{329, Bytes({0x04})}}},
      {"item 5: bit 7", item(5, 1), 1, {{329, Bytes({0x80})}}},
      {"item 6: dword", item(6, 0x01020304), 1, {{332, Le32(0x01020304)}}},
      {"item 7: word", item(7, 0xBEEF), 1, {{336, Le16(0xBEEF)}}},
      {"item 8: byte", item(8, 0x1FF), 1, {{338, Le16(0xFF)}}},
      {"item 9 does not exist", item(9, 1), 0, {}},
      {"item -1 does not exist", item(-1, 1), 0, {}},
  };
  RunEncoderTable(1, rows);
}

TEST(SettingItems, DdrItemsReachTheirVnFields) {
  const auto item = [](int n, int value) {
    return [=](cParamBase& e) { return int64_t{zqparams::SetDDRParamItem(e, n, value)}; };
  };
  const std::vector<EncoderRow> rows = {
      {"item 1 answers true", item(1, 7), 1, {}},
      {"item 2: channel width", item(2, 3), 1, {{137, Bytes({3})}}},
      {"item 3: DDR field", item(3, 9), 1, {{136, Bytes({9})}}},
      {"item 4: DDR delay", item(4, 0x123), 1, {{138, Le16(0x123)}}},
      {"item 5: reserved", item(5, 1), 1, {}},
      {"item 0 belongs to the device controller", item(0, 1), 0, {}},
      {"item 6 belongs to the device controller", item(6, 1), 0, {}},
      {"item 8 does not exist", item(8, 1), 0, {}},
  };
  RunEncoderTable(3, rows);
}
