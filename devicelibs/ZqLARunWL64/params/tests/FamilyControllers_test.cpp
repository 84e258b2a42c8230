#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "params/cVnCtrl.h"
#include "params/cXRNCtrl.h"
#include "params/cXWTCtrl.h"
#include "params/tests/ControllerTable.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using blockexpect::Repeat;
using zqparams::cBaseCtrl;
using zqparams::cParamBase;

namespace {

const std::vector<uint8_t> kMagic = Le32(0x17629496);
const std::vector<uint8_t> kNoDivider = Repeat(0xFF, 6);

template <typename Ctrl>
ControllerMaker Maker() {
  return [](zqparams::ParamHolderAccess* holder) { return std::make_unique<Ctrl>(holder, 0); };
}

}  // namespace

TEST(cVnCtrl, FillsCommandBlocks) {
  static uint16_t flags = 0x0089;
  const std::vector<FillRow> rows = {
      {"type 0 template",
       nullptr,
       0,
       1024,
       true,
       {{16, kMagic},
        {20, Bytes({0})},
        {40, kNoDivider},
        {46, Bytes({0x13, 0x01})},
        {112, Le32(0x00FFFFFF)},
        {120, Le32(0xFA93)}}},
      {"type 0 ignores the sample rate",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetSampleRate(1000000);
         c.SetAutoRefFlag(1);
         c.SetFanControl(2);
       },
       0,
       0,
       true,
       {{16, kMagic},
        {40, kNoDivider},
        {46, Bytes({0x13, 0x11})},
        {112, Le32(0x00FFFFFF)},
        {120, Le32(0x2A93)}}},
      {"type 1 for a model of memory figure 256",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetModelCode(313);
         e.SetSampleRate(100000000);
         e.SetChMaskLo(0xFF, 0);
         e.SetAuxA(0, 7);
         e.SetDDRField(5);  // the memory-depth count takes its place
         c.SetAutoRefFlag(1);
       },
       1,
       1024,
       true,
       {{16, kMagic},
        {20, Bytes({1})},
        {24, Le32(7)},
        {47, Bytes({0x10})},
        {48, Le32(0xFF)},
        {120, Le32(0xF000)},
        {136, Bytes({2})},
        {152, Le32(0x02000001)}}},
      {"type 1 for a model missing from the table",
       [](cParamBase& e, cBaseCtrl&) { e.SetModelCode(999); },
       1,
       1024,
       true,
       {{16, kMagic}, {20, Bytes({1})}, {120, Le32(0xF000)}, {152, Le32(0x00000001)}}},
      {"type 1 in place",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetModelCode(314);
         c.SetFanControl(3);
       },
       1,
       0,
       true,
       {{16, kMagic}, {20, Bytes({1})}, {120, Le32(0x3000)}, {136, Bytes({10})}, {152, Le32(0x0A000001)}}},
      {"type 3 carries the control flags",
       [](cParamBase&, cBaseCtrl& c) { c.SetControlFlagWord(&flags); },
       3,
       1024,
       true,
       {{16, kMagic}, {20, Bytes({3, 0x89, 0x00})}}},
      {"type 5 is the header only", nullptr, 5, 1024, true, {{16, kMagic}, {20, Bytes({5})}}},
      {"a settings block needs 172 bytes", nullptr, 1, 171, false, {}},
      {"a control word needs the header", nullptr, 3, 47, false, {}},
  };
  RunFillTable(3, Maker<zqparams::cVnCtrl>(), rows, [](FakeHolder& h) {
    h.memory_[313] = 256;
    h.memory_[314] = 1;
  });
}

TEST(cVnCtrl, MemoryDepthCountsDoublingsTo1024) {
  struct Case {
    uint32_t figure;
    int count;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 10}, Case{256, 2}, Case{257, 2}, Case{512, 1}, Case{1023, 1},
                        Case{1024, 0}, Case{4096, 0}}) {
    EXPECT_EQ(zqparams::cVnCtrl::MemoryDepthCount(c.figure), c.count) << c.figure;
  }
}

TEST(cXRNCtrl, FillsCommandBlocks) {
  static uint16_t flags = 0x0012;
  const std::vector<FillRow> rows = {
      {"type 0 on a model with the clock and port flags",
       [](cParamBase& e, cBaseCtrl& c) {
         c.SetModelCode(225);
         c.SetAutoRefFlag(1);
         e.SetProbeMask(0x5);
       },
       0, 1024, true,
       {{16, kMagic}, {20, Bytes({0})}, {40, kNoDivider}, {46, Bytes({0x13, 0x11})}, {260, Le32(0x01FFFFFF)},
        {266, Le16(0x5A93)}, {329, Bytes({0x10})}}},
      {"type 0 on a model without them", [](cParamBase&, cBaseCtrl& c) { c.SetModelCode(200); }, 0, 1024, true,
       {{16, kMagic}, {40, kNoDivider}, {46, Bytes({0x13, 0x01})}, {260, Le32(0x00FFFFFF)}, {266, Le16(0x0A93)}}},
      {"type 1 into a buffer carries the probe mask",
       [](cParamBase& e, cBaseCtrl& c) {
         c.SetModelCode(201);
         e.SetProbeMask(0xF);
         e.SetChMaskLo(1, 0);
         e.SetAuxB(1, 0xB1);
       },
       1, 1024, true,
       {{16, kMagic}, {20, Bytes({1})}, {36, Le32(0xB1)}, {48, Le32(1)}, {266, Le16(0xF000)}, {320, Le32(1)}}},
      {"type 1 in place leaves the probe mask out",
       [](cParamBase& e, cBaseCtrl& c) {
         c.SetModelCode(276);
         e.SetProbeMask(0xF);
       },
       1, 0, true,
       {{16, kMagic}, {20, Bytes({1})}, {260, Le32(0x01000000)}, {320, Le32(1)}, {329, Bytes({0x10})}}},
      {"type 3 carries the control flags", [](cParamBase&, cBaseCtrl& c) { c.SetControlFlagWord(&flags); }, 3, 1024,
       true, {{16, kMagic}, {20, Bytes({3, 0x12, 0x00})}}},
      // 100250 mV is raw code 250; 1650 mV at polarity 1 is code 147 (0x93),
      // its nibbles in the value bytes of words 2 and 3.
      {"type 6: raw code and polarity 1",
       [](cParamBase& e, cBaseCtrl&) {
         e.SetThreshold(0, 100250);
         e.SetThreshold(1, 1650);
       },
       6, 88, true,
       {{16, kMagic}, {20, Bytes({6, 0xFC, 0x00})},
        {24, Bytes({0x18, 5, 0, 0x80, 0x0F, 1, 0, 0x80, 0x2F, 1, 0, 0x80, 0xA0, 3, 0, 0x80})},
        {40, Bytes({0x18, 5, 0, 0x81, 0x0F, 1, 0, 0x81, 0x29, 1, 0, 0x81, 0x30, 3, 0, 0x81})}}},
      {"type 6: polarity 0 mirrors the voltage",
       [](cParamBase& e, cBaseCtrl&) { e.SetThreshold(0, 1650); e.SetThreshold(1, 0); }, 6, 88, true,
       {{16, kMagic}, {20, Bytes({6, 0xFC, 0x00})},
        {24, Bytes({0x18, 5, 0, 0x80, 0x0F, 1, 0, 0x80, 0x26, 1, 0, 0x80, 0xE0, 3, 0, 0x80})},
        {40, Bytes({0x18, 5, 0, 0x81, 0x0F, 1, 0, 0x81, 0x2E, 1, 0, 0x81, 0x00, 3, 0, 0x81})}}},
      {"type 6 needs 88 bytes", nullptr, 6, 87, false, {}},
      {"a settings block needs 340 bytes", nullptr, 0, 339, false, {}},
  };
  RunFillTable(1, Maker<zqparams::cXRNCtrl>(), rows);
}

TEST(cXRNCtrl, DacCodes) {
  struct Case {
    int32_t mV;
    int32_t polarity;
    int code;
  };
  for (const Case& c : {Case{100250, 1, 250}, Case{100000 + 256 + 7, 0, 7}, Case{1650, 1, 147},
                        Case{1650, 0, 110}, Case{0, 1, 224}, Case{4800, 1, 0}}) {
    EXPECT_EQ(zqparams::cXRNCtrl::DacCode(c.mV, c.polarity), c.code) << c.mV << " " << c.polarity;
  }
}

TEST(cXWTCtrl, FillsCommandBlocks) {
  const std::vector<FillRow> rows = {
      {"type 0 template",
       nullptr,
       0,
       1024,
       true,
       {{16, kMagic},
        {20, Bytes({0})},
        {40, kNoDivider},
        {46, Bytes({0x13, 0x01})},
        {48, Le16(0xFFFF)},
        {56, Le32(0xFFFFFFFF)},
        {72, Le16(0x8C9E)}}},
      {"type 1 copies the block",
       [](cParamBase& e, cBaseCtrl& c) {
         e.SetChMask(0x00FF);
         e.SetAuxB(1, 9);
         c.SetAutoRefFlag(1);  // not an XWT option
       },
       1,
       1024,
       true,
       {{16, kMagic}, {20, Bytes({1})}, {36, Le32(9)}, {48, Le16(0x00FF)}}},
      {"type 14 has its own magic", nullptr, 14, 1024, true, {{16, Le32(0xE89D6B69)}, {20, Bytes({14})}}},
      {"type 5 is the header only", nullptr, 5, 48, true, {{16, kMagic}, {20, Bytes({5})}}},
      {"a settings block needs 108 bytes", nullptr, 1, 107, false, {}},
  };
  RunFillTable(0, Maker<zqparams::cXWTCtrl>(), rows);
}

TEST(cXWTCtrl, TransferSettings) {
  FakeHolder holder(0);
  zqparams::cXWTCtrl ctrl(&holder, 0);
  EXPECT_EQ(ctrl.BlockSize(), 20480);
  struct BlockCase {
    uint32_t kib;
    int64_t rate;
    int32_t size;
  };
  for (const BlockCase& c : {BlockCase{0, 9999, 1024}, BlockCase{0, 10000, 51200}, BlockCase{4, 1, 4096}}) {
    EXPECT_TRUE(ctrl.SetBlockSize(c.kib, c.rate));
    EXPECT_EQ(ctrl.BlockSize(), c.size) << c.kib << " " << c.rate;
  }
  struct TimeCase {
    uint32_t ms;
    int64_t rate;
    bool ok;
    uint32_t count;
  };
  for (const TimeCase& c : {TimeCase{0, 0, true, 0x80000}, TimeCase{100, 1000000, true, 100000},
                            TimeCase{5000, 100000000, true, 70503270},  // ms * 10^6 wraps at 32 bits
                            TimeCase{100, 0, false, 70503270}, TimeCase{100, 2000000000, false, 70503270}}) {
    EXPECT_EQ(ctrl.SetTimeOutValue(c.ms, c.rate), c.ok) << c.ms << " " << c.rate;
    EXPECT_EQ(ctrl.TimeoutCount(), c.count) << c.ms << " " << c.rate;
  }
  // The other families keep no transfer settings.
  FakeHolder vn(3);
  zqparams::cVnCtrl other(&vn, 0);
  EXPECT_TRUE(other.SetBlockSize(4, 1));
  EXPECT_TRUE(other.SetTimeOutValue(100, 1000000));
  EXPECT_EQ(other.BlockSize(), 20480);
  EXPECT_EQ(other.TimeoutCount(), 0u);
}

TEST(cBaseCtrl, AFamilyWithoutAnEncoderFillsNothing) {
  FakeHolder holder(5);
  zqparams::cVnCtrl ctrl(&holder, 0);
  EXPECT_FALSE(ctrl.FillCmdBlock(1, nullptr, 0));
  std::vector<uint8_t> buffer(1024, 0);
  EXPECT_TRUE(ctrl.FillCmdBlock(3, buffer.data(), 1024));  // a control word needs no encoder
}
