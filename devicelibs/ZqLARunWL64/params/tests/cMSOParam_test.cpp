#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "params/cMSOParam.h"
#include "params/tests/EncoderTable.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using blockexpect::Repeat;
using zqparams::cMSOParam;
using zqparams::cParamBase;

namespace {

constexpr int kMso = 4;   // mode 0
constexpr int kMso9 = 9;  // mode 1

int64_t RateOrFail(cParamBase& e, int64_t rate) { return e.SetSampleRate(rate) ? e.SampleRate() : -1; }

std::vector<uint8_t> CalibrationRecord(uint8_t marker, float offset, float gain) {
  std::vector<uint8_t> record(64, 0);
  for (int g = 0; g < 4; ++g) {
    std::memcpy(&record[4 * g], &offset, 4);
    std::memcpy(&record[16 + 4 * g], &gain, 4);
  }
  record[32] = marker;
  return record;
}

}  // namespace

// The mixed-signal encoder: its own operations write the analog block (and
// the Vn block where they say so); the Vn operations it inherits write the
// 172-byte block as for the Vn analyzers.
TEST(cMSOParam, OperationsWriteTheLogicAndAnalogBlocks) {
  const std::vector<EncoderRow> rows = {
      {"100 MHz: divider 0, rate in the analog block",
       [](cParamBase& e) {
         e.SetSampleRate(1000);
         return RateOrFail(e, 100000000);
       },
       100000000,
       {},
       {{24, Le32(100000000)}, {28, Le16(0)}}},
      {"2 GHz is the top rate",
       [](cParamBase& e) { return RateOrFail(e, 2000000000); },
       2000000000,
       {{40, Le32(0xFFFFFFFF)}, {44, Le16(0xFFFF)}},
       {{24, Le32(2000000000)}}},
      {"rate 0 is refused and changes nothing", [](cParamBase& e) { return RateOrFail(e, 0); }, -1, {}},
      {"2 GHz + 1 is refused and changes nothing",
       [](cParamBase& e) { return RateOrFail(e, 2000000001); },
       -1,
       {}},
      {"oscilloscope rate with its bits 32..47",
       [](cParamBase& e) { return e.SetDSOSampleRate(5000000000LL); },
       1,
       {},
       {{30, Le32(0x2A05F200)}, {34, Le16(0x0001)}}},
      {"32-bit channel mask",
       [](cParamBase& e) {
         e.SetChMask(0xDEADBEEF);
         return 0;
       },
       0,
       {},
       {{45, Le32(0xDEADBEEF)}}},
      {"trigger in in both blocks",
       [](cParamBase& e) {
         e.SetTrigIn(1);
         return 0;
       },
       0,
       {{46, Bytes({0x08})}},
       {{49, Bytes({0x01})}}},
      {"pass count in both blocks",
       [](cParamBase& e) {
         e.SetPassCnt(16);
         return 0;
       },
       0,
       {{112, Le32(15)}},
       {{50, Le32(15)}}},

      // Threshold codes: mV * gain + offset in single precision.
      {"1600 mV in mode 0 gives 8712",
       [](cParamBase& e) {
         e.SetThreshold(0, 1600);
         return e.GetThreshold(0);
       },
       8712,
       {},
       {{36, Le32(8712)}}},
      {"raw code 300",
       [](cParamBase& e) {
         e.SetThreshold(1, 100300);
         return e.GetThreshold(1);
       },
       300,
       {},
       {{40, Le32(300)}}},
      {"a negative code becomes 0",
       [](cParamBase& e) {
         e.SetThreshold(0, -30000);
         return e.GetThreshold(0);
       },
       0,
       {}},
      {"reading a threshold stores the default code",
       [](cParamBase& e) { return e.GetThreshold(1); },
       8712,
       {},
       {{40, Le32(8712)}}},
      {"group 2 does not exist",
       [](cParamBase& e) {
         e.SetThreshold(2, 1000);
         return e.GetThreshold(2);
       },
       0,
       {}},
      {"probe compensation adds 147 at 1000 mV",
       [](cParamBase& e) {
         auto& mso = static_cast<cMSOParam&>(e);
         mso.SetThresholdCompensated(0, 1000);
         return mso.RequestedThreshold(0) * 100000 + e.GetThreshold(0);
       },
       int64_t{1147} * 100000 + 8564,
       {},
       {{36, Le32(8564)}}},
      {"a calibration record with the MSO marker is taken",
       [](cParamBase& e) {
         const auto record = CalibrationRecord(0xAB, 100.0f, 2.0f);
         const int marker = e.SetProbeCalibration(0, record.data());
         e.SetThreshold(0, 1000);
         return marker * 100000 + e.GetThreshold(0);
       },
       0xAB * 100000 + 2100,
       {},
       {{36, Le32(2100)}}},
      {"the legacy code writes the Vn field",
       [](cParamBase& e) {
         e.SetThresholdCode(0, 0);
         return 0;
       },
       0,
       {{116, Le32(128)}}},

      {"glitch filter is copied to the analog block",
       [](cParamBase& e) {
         const uint8_t mask[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
         e.SetGlitchFilter(mask, 5, 2);
         return 0;
       },
       0,
       {{88, Repeat(0x22, 20)}},
       {{67, Repeat(0x22, 12)}}},
      {"no Schmitt trigger",
       [](cParamBase& e) {
         e.SetSchmittEnable(1);
         return e.IsSchmittEnabled();
       },
       0,
       {}},
      {"analog block size", [](cParamBase& e) { return e.GetAnalogBlockSize(); }, 79, {}},
      {"block size", [](cParamBase& e) { return e.GetBlockSize(); }, 172, {}},

      // Inherited Vn operations.
      {"flags",
       [](cParamBase& e) {
         e.EnableLAMode(0);
         e.EnablePureLAMode(1);
         e.SetStateMode(0);
         e.SetStateModeBits(3);
         e.EnableNoPAMode(1);
         e.SelectLaSlot(1);
         e.EnableExtPin(1);
         e.SetVoltDetect(1);
         return 0;
       },
       0,
       {{46, Bytes({0x37, 0xCD})}}},
      {"low channel mask",
       [](cParamBase& e) {
         e.SetChMaskLo(0xFF00FF00, 0xFFFFFFFF);
         return 0;
       },
       0,
       {{48, Le32(0xFF00FF00)}}},
      {"trigger-out, DDR flag and count",
       [](cParamBase& e) {
         e.SetTrigOutBehavior(0x10);
         e.SetDDRFlag(1);
         e.SetDDRCount(10);
         return 0;
       },
       0,
       {{108, Le32(0x8000000A)}}},
      {"state-mode record",
       [](cParamBase& e) {
         std::vector<uint8_t> r(36, 0);
         r[0] = 1;
         r[28] = 0x34;
         r[29] = 0x12;
         e.SetStateModeEx(r.data(), 36);
         return 0;
       },
       0,
       {{124, Bytes({1})}, {134, Le16(0x1234)}}},
      {"DDR fields",
       [](cParamBase& e) {
         e.SetDDRField(3);
         e.SetChWidth(2);
         e.SetDDRDelay(100);
         e.EnableDDR(1);
         return e.IsDDREnabled();
       },
       1,
       {{136, Bytes({3, 2})}, {138, Le16(0x8064)}}},
      {"trigger positions",
       [](cParamBase& e) {
         e.SetTrigPosA(7);
         e.SetTrigPosB(8);
         e.SetTrigPosC(9);
         return e.GetTrigPosA() * 10 + e.GetTrigPosB();
       },
       78,
       {{140, Le32(7)}, {144, Le32(8)}, {148, Le32(9)}}},
      {"auxiliary words",
       [](cParamBase& e) {
         e.SetAuxA(0, 5);
         e.SetAuxB(0, 6);
         return e.GetAuxA(0) + e.GetAuxB(0);
       },
       11,
       {{24, Le32(5)}, {32, Le32(6)}}},
      {"clock word and trigger delay",
       [](cParamBase& e) {
         e.SetDeskewClock(0x123);
         e.SetTuningWordC(2);
         e.SetTrigDelay(0);
         return 0;
       },
       0,
       {{52, Le32(0xFFFFFFFF)}, {56, Le32(0x2123)}}},
      {"deskew table",
       [](cParamBase& e) {
         const uint8_t d[1] = {15};
         e.SetChannelDeskew(d, 1);
         return 0;
       },
       0,
       {{56, Le32(0x410)}, {64, Bytes({0x01})}}},
      {"clearing the pattern",
       [](cParamBase& e) {
         const uint8_t d[1] = {15};
         e.SetChannelDeskew(d, 1);
         e.ClearPattern();
         return e.GetSamplesPerWord();
       },
       16,
       {{56, Le32(0x410)}}},
      {"reset keeps the logic block and clears the analog block",
       [](cParamBase& e) {
         e.SetChMaskLo(0xF0, 0);
         e.SetChMask(0xFF);
         e.SetThreshold(0, 100001);
         e.Reset();
         return e.GetAnalogBlock()[45] + e.GetThreshold(0);
       },
       8712,
       {{48, Le32(0xF0)}},
       {{36, Le32(8712)}}},
  };
  RunEncoderTable(kMso, rows);

  // Mode 1 (families 9 and 11) differs in its calibration defaults only.
  const std::vector<EncoderRow> mode1 = {
      {"1600 mV in mode 1 gives 28713",
       [](cParamBase& e) {
         e.SetThreshold(0, 1600);
         return e.GetThreshold(0);
       },
       28713,
       {},
       {{36, Le32(28713)}}},
      rows[0],
      rows[5],
  };
  RunEncoderTable(kMso9, mode1);
  RunEncoderTable(11, mode1);
}

TEST(ParamEncoderFactory, FamiliesWithoutAnEncoderGetNone) {
  for (int family : {5, 6, 7, 8, 10, 12, -1}) {
    EXPECT_EQ(zqparams::CreateParamEncoder(family), nullptr) << family;
  }
  for (int family : {0, 1, 2, 3, 4, 9, 11}) {
    const auto encoder = zqparams::CreateParamEncoder(family);
    ASSERT_NE(encoder, nullptr) << family;
    EXPECT_EQ(encoder->FamilyCode(), family);
    EXPECT_EQ(encoder->FirmwareId(), static_cast<int32_t>(0x80000000u));
  }
}
