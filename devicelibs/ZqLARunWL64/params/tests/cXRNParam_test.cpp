#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "params/cXRNParam.h"
#include "params/tests/EncoderTable.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using blockexpect::Repeat;
using zqparams::cParamBase;

namespace {

constexpr int kXrn = 1;

int64_t RateOrFail(cParamBase& e, int64_t rate) { return e.SetSampleRate(rate) ? e.SampleRate() : -1; }

// Bit i set when threshold index i holds mV.
int64_t IndexesHolding(cParamBase& e, int mV) {
  int64_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= int64_t{e.GetThreshold(i) == mV} << i;
  return mask;
}

// A tuning record: first word non-zero, eleven pairs, unused pairs marked
// with channel 0xFF.
std::vector<uint8_t> TuningRecord(std::vector<std::vector<int32_t>> pairs) {
  std::vector<uint8_t> record(180, 0);
  const int32_t used = 1;
  std::memcpy(record.data(), &used, 4);
  for (int p = 0; p < 11; ++p) {
    std::vector<int32_t> pair =
        p < static_cast<int>(pairs.size()) ? pairs[p] : std::vector<int32_t>{0xFF, 0, 0xFF, 0};
    std::memcpy(record.data() + 4 + 16 * p, pair.data(), 16);
  }
  return record;
}

std::vector<uint8_t> CalibrationRecord(uint8_t marker) {
  std::vector<uint8_t> record(64, 0);
  for (int g = 0; g < 4; ++g) {
    const float offset = -1.0f - g;
    const float gain = 0.5f + g;
    std::memcpy(&record[4 * g], &offset, 4);
    std::memcpy(&record[16 + 4 * g], &gain, 4);
  }
  record[32] = marker;
  return record;
}

}  // namespace

// Every operation the XRN encoder has, with the exact bytes it leaves in
// the 340-byte block and the 88-byte threshold block.
TEST(cXRNParam, OperationsWriteTheirFieldsOfTheBlocks) {
  const std::vector<EncoderRow> rows = {
      {"100 MHz gives divider 0",
       [](cParamBase& e) {
         e.SetSampleRate(1000);
         return RateOrFail(e, 100000000);
       },
       100000000,
       {}},
      {"10 MHz gives divider 18",
       [](cParamBase& e) { return RateOrFail(e, 10000000); },
       10000000,
       {{40, Le32(18)}}},
      {"4 GHz is the top rate",
       [](cParamBase& e) { return RateOrFail(e, 4000000000LL); },
       4000000000LL,
       {{40, Le32(0xFFFFFFFF)}, {44, Le16(0xFFFF)}}},
      {"4 GHz + 1 is refused", [](cParamBase& e) { return RateOrFail(e, 4000000001LL); }, -1, {}},
      {"rate 0 is refused", [](cParamBase& e) { return RateOrFail(e, 0); }, -1, {}},

      // Thresholds in mV: group index applies to that group on every later port.
      {"threshold 1 goes to 1, 5, 9, 13",
       [](cParamBase& e) {
         e.SetThreshold(1, 1500);
         return IndexesHolding(e, 1500);
       },
       0x2222,
       {}},
      {"threshold 13 goes to 13 only",
       [](cParamBase& e) {
         e.SetThreshold(13, 1500);
         return IndexesHolding(e, 1500);
       },
       0x2000,
       {}},
      {"the alternative setter is the same",
       [](cParamBase& e) {
         e.SetThresholdAlt(2, 700);
         return IndexesHolding(e, 700);
       },
       0x4444,
       {}},
      {"index 16 does not exist",
       [](cParamBase& e) {
         e.SetThreshold(16, 700);
         return IndexesHolding(e, 700) + e.GetThreshold(16);
       },
       0,
       {}},
      {"polarity defaults",
       [](cParamBase& e) { return e.GetThresholdPolarity(0) * 10 + e.GetThresholdPolarity(1); },
       1,
       {}},
      {"polarity set",
       [](cParamBase& e) {
         e.SetThresholdPolarity(0, 1);
         e.SetThresholdPolarity(4, 1);  // out of range
         return e.GetThresholdPolarity(0) * 10 + e.GetThresholdPolarity(4);
       },
       10,
       {}},
      {"threshold entry value byte",
       [](cParamBase& e) {
         e.SetThresholdEntryByte(1, 2, 0x5A);
         e.SetThresholdEntryByte(4, 0, 0x77);  // no fifth entry
         return e.GetThresholdEntryByte(1, 2);
       },
       0x5A,
       {},
       {{48, Bytes({0x5A})}}},
      {"threshold entries are 16 bytes apart",
       [](cParamBase& e) {
         return (e.GetThresholdEntry(2) - e.GetThresholdBlock()) +
                (e.GetThresholdEntry(4) == nullptr ? 1000 : 0);
       },
       1056,
       {}},
      {"threshold block size", [](cParamBase& e) { return e.GetThresholdBlockSize(); }, 88, {}},

      // Flags and masks.
      {"LA mode off and pure LA mode",
       [](cParamBase& e) {
         e.EnableLAMode(0);
         e.EnablePureLAMode(1);
         return 0;
       },
       0,
       {{46, Bytes({0x30})}}},
      {"external pin, frequency out, voltage detect",
       [](cParamBase& e) {
         e.EnableExtPin(1);
         e.SetFreqOut(1);
         e.SetVoltDetect(1);
         return 0;
       },
       0,
       {{47, Bytes({0x0F})}}},
      {"trigger in and state mode off",
       [](cParamBase& e) {
         e.SetTrigIn(1);
         e.SetStateMode(0);
         return 0;
       },
       0,
       {{46, Bytes({0x09})}}},
      {"state mode bits",
       [](cParamBase& e) {
         e.SetStateModeBits(2);
         return 0;
       },
       0,
       {{46, Bytes({0x02})}}},
      {"channel mask words 0 and 1",
       [](cParamBase& e) {
         e.SetChMaskLo(0x11111111, 0x22222222);
         return 0;
       },
       0,
       {{48, Le32(0x11111111)}, {52, Le32(0x22222222)}}},
      {"channel mask words 2 and 3",
       [](cParamBase& e) {
         e.SetChMaskHi(0x33333333, 0x44444444);
         return 0;
       },
       0,
       {{56, Le32(0x33333333)}, {60, Le32(0x44444444)}}},
      {"no 16-bit mask",
       [](cParamBase& e) {
         e.SetChMask(0xFFFF);
         return 0;
       },
       0,
       {}},
      {"pass count",
       [](cParamBase& e) {
         e.SetPassCnt(16);
         return 0;
       },
       0,
       {{260, Le32(15)}}},
      {"state-mode record is cut at 36 bytes",
       [](cParamBase& e) {
         const std::vector<uint8_t> record(40, 0xA5);
         e.SetStateModeEx(record.data(), 40);
         return 0;
       },
       0,
       {{268, Repeat(0xA5, 36)}}},

      // GTX fields.
      {"GTX byte keeps 8 bits",
       [](cParamBase& e) {
         e.SetGTXByte(0x1234);
         return 0;
       },
       0,
       {{338, Le16(0x34)}}},
      {"GTX word",
       [](cParamBase& e) {
         e.SetGTXWord(0xBEEF);
         return 0;
       },
       0,
       {{336, Le16(0xBEEF)}}},
      {"GTX dword",
       [](cParamBase& e) {
         e.SetGTXDword(0x01020304);
         return 0;
       },
       0,
       {{332, Le32(0x01020304)}}},
      {"GTX bit 7",
       [](cParamBase& e) {
         e.SetGTXBit7(1);
         return 0;
       },
       0,
       {{329, Bytes({0x80})}}},
      {"GTX bit 2",
       [](cParamBase& e) {
         e.SetGTXBit2(1);
         return 0;
       },
       0,
       {{329, Bytes({0x04})}}},
      {"GTX bit 1",
       [](cParamBase& e) {
         e.SetGTXBit1(1);
         return 0;
       },
       0,
       {{329, Bytes({0x02})}}},
      {"GTX bit 0",
       [](cParamBase& e) {
         e.SetGTXBit0(1);
         return 0;
       },
       0,
       {{329, Bytes({0x01})}}},
      {"GTX mode keeps 2 bits",
       [](cParamBase& e) {
         e.SetGTXMode(7);
         return 0;
       },
       0,
       {{328, Bytes({0x03})}}},
      {"GTX value",
       [](cParamBase& e) {
         e.SetGTXValue(0xCAFEBABE);
         return 0;
       },
       0,
       {{324, Le32(0xCAFEBABE)}}},

      // DDR and trigger positions.
      {"DDR delay", [](cParamBase& e) { return e.SetDDRDelay(0x7FF); }, 1023, {{306, Le16(0x3FF)}}},
      {"DDR field and channel width",
       [](cParamBase& e) {
         e.SetDDRField(0x3F);
         e.SetChWidth(0xF);
         return 0;
       },
       0,
       {{304, Bytes({0x1F, 0x07})}}},
      {"DDR enable keeps the trigger positions",
       [](cParamBase& e) {
         e.SetTrigPosA(9);
         e.EnableDDR(1);
         return e.IsDDREnabled();
       },
       1,
       {{306, Le16(0x8000)}, {308, Le32(9)}}},
      {"DDR flag and count",
       [](cParamBase& e) {
         e.SetDDRCount(10);
         e.SetDDRFlag(1);
         return 0;
       },
       0,
       {{256, Le32(0x8000000A)}}},
      {"trigger positions",
       [](cParamBase& e) {
         e.SetTrigPosA(1);
         e.SetTrigPosB(2);
         e.SetTrigPosC(3);
         return e.GetTrigPosA() * 10 + e.GetTrigPosB();
       },
       12,
       {{308, Le32(1)}, {312, Le32(2)}, {316, Le32(3)}}},
      {"auxiliary words",
       [](cParamBase& e) {
         e.SetAuxA(1, 0xA1);
         e.SetAuxB(0, 0xB0);
         e.SetAuxB(-1, 0xEE);
         return int64_t{e.GetAuxA(1)} + e.GetAuxB(0) + (e.GetAuxWords() == e.GetBlock() + 24 ? 0x1000 : 0);
       },
       0x1000 + 0xA1 + 0xB0,
       {{28, Le32(0xA1)}, {32, Le32(0xB0)}}},

      // Pattern area and tuning words.
      {"pattern word 23 is the last",
       [](cParamBase& e) {
         e.SetPatternWord(23, 0x11223344);
         e.SetPatternWord(24, 0x55555555);
         return e.GetPatternWord(23) == 0x11223344 && e.GetPatternWord(24) == 0;
       },
       1,
       {{184, Le32(0x11223344)}}},
      {"pattern flags",
       [](cParamBase& e) {
         e.SetPatternFlags(3, 0x80000000);
         return e.GetPatternFlags(3) >> 31;
       },
       1,
       {{88, Le32(0x80000000)}}},
      {"pattern area",
       [](cParamBase& e) { return (e.GetPatternArea() - e.GetBlock()) * 1000 + e.GetPatternAreaSize(); },
       92096,
       {}},
      {"clearing the pattern spares the trigger delay and the glitch table",
       [](cParamBase& e) {
         const uint8_t mask[1] = {0x01};
         e.SetTrigDelay(5);
         e.SetGlitchFilter(mask, 1, 2);
         e.SetPatternFlags(0, 1);
         e.SetPatternWord(0, 1);
         e.ClearPattern();
         return 0;
       },
       0,
       {{64, Le32(5)}, {188, Bytes({0x02})}}},
      {"tuning word A keeps 16 bits",
       [](cParamBase& e) {
         e.SetTuningWordA(0x12345678);
         return 0;
       },
       0,
       {{68, Le32(0x5678)}}},
      {"tuning words B and C",
       [](cParamBase& e) {
         e.SetTuningWordB(0xABCD);
         e.SetTuningWordC(0x1234);
         return 0;
       },
       0,
       {{72, Le16(0xABCD)}, {74, Le16(0x1234)}}},
      {"samples per word", [](cParamBase& e) { return e.GetSamplesPerWord(); }, 64, {}},
      {"block size", [](cParamBase& e) { return e.GetBlockSize(); }, 340, {}},

      {"glitch filter covers 136 channels",
       [](cParamBase& e) {
         const std::vector<uint8_t> mask(20, 0xFF);
         e.SetGlitchFilter(mask.data(), 20, 5);
         return 0;
       },
       0,
       {{188, Repeat(0x55, 68)}}},
      {"Schmitt trigger",
       [](cParamBase& e) {
         e.SetSchmittEnable(1);
         return e.IsSchmittEnabled();
       },
       1,
       {{256, Le32(0x40000000)}}},
      {"trigger delay 0 means none",
       [](cParamBase& e) { return e.SetTrigDelay(0); },
       -1,
       {{64, Le32(0xFFFFFFFF)}}},
      {"one delay and the default clock fields",
       [](cParamBase& e) {
         const uint8_t d[1] = {0};
         e.SetChannelDeskew(d, 1);
         return 0;
       },
       0,
       {{68, Bytes({0x10, 0x04, 0x41, 0x10, 0x04, 0x41})}, {92, Bytes({0x10})}}},
      {"seventeen delays bring the clock delays",
       [](cParamBase& e) {
         std::vector<uint8_t> d(136, 16);
         d[1] = 15;    // channel 1 field = 1
         d[128] = 0;   // clock field 0 = 16
         d[135] = 17;  // clock field 7 = 63
         e.SetChannelDeskew(d.data(), 17);
         return 0;
       },
       0,
       {{68, Bytes({0x10, 0, 0, 0, 0, 0xFC})}, {92, Bytes({0x40})}}},

      // Probe calibration, per port.
      {"calibration of port 2",
       [](cParamBase& e) {
         const auto record = CalibrationRecord(0xAA);
         const int marker = e.SetProbeCalibration(2, record.data());
         float offset = 0, gain = 0;
         const bool ok = e.GetProbeCalibration(2, 1, &offset, &gain);
         return marker * 1000 + ok * 100 + static_cast<int>(gain * 10) + static_cast<int>(-offset);
       },
       0xAA * 1000 + 100 + 15 + 2,
       {}},
      {"a port without a record",
       [](cParamBase& e) {
         float offset = 0, gain = 0;
         return e.GetProbeCalibration(0, 0, &offset, &gain);
       },
       0,
       {}},
      {"a record without the marker is not taken",
       [](cParamBase& e) {
         const auto record = CalibrationRecord(0xAB);
         const int marker = e.SetProbeCalibration(1, record.data());
         float offset = 0, gain = 0;
         return marker * 10 + e.GetProbeCalibration(1, 0, &offset, &gain);
       },
       0xAB * 10,
       {}},
      {"probe mask",
       [](cParamBase& e) {
         e.SetProbeMask(0xA);
         return e.GetProbeMask();
       },
       0xA,
       {}},

      // Tuning table.
      {"a record whose first word is 0 clears the area",
       [](cParamBase& e) {
         e.SetPatternWord(3, 0xFFFFFFFF);
         e.SetTuningWordA(7);
         const std::vector<uint8_t> record(180, 0);
         return e.TuningParam(1, record.data(), 180);
       },
       1,
       {}},
      {"pairs set fields and flags",
       [](cParamBase& e) {
         const auto record = TuningRecord({{3, 5, 0x10000 | 40, 7}});
         return e.TuningParam(1, record.data(), 180);
       },
       1,
       {{74, Le16(1)}, {81, Bytes({0x01})}, {94, Bytes({0x14})}, {122, Bytes({0x07})}}},
      {"channel 129 fails the record and clears the area",
       [](cParamBase& e) {
         const auto record = TuningRecord({{3, 5, 4, 6}, {129, 1, 2, 3}});
         return e.TuningParam(0, record.data(), 180);
       },
       0,
       {}},
      {"channel 128 has no field at low rates",
       [](cParamBase& e) {
         const auto record = TuningRecord({{128, 1, 2, 3}});
         return e.TuningParam(0, record.data(), 180);
       },
       0,
       {}},
      {"at 2 GHz the upper channels fold down",
       [](cParamBase& e) {
         e.SetSampleRate(2000000000);
         const auto record = TuningRecord({{40, 9, 35, 2}});
         return e.TuningParam(0, record.data(), 180);
       },
       1,
       {{40, Le32(0xFFFFFFFF)}, {44, Le16(0xFFFF)}, {94, Bytes({0x08})}, {98, Bytes({0x09})}}},
      {"a short record is refused",
       [](cParamBase& e) {
         const auto record = TuningRecord({{3, 5, 4, 6}});
         return e.TuningParam(0, record.data(), 100);
       },
       0,
       {}},

      {"reset restores the polarities and clears the thresholds",
       [](cParamBase& e) {
         e.SetThreshold(0, 900);
         e.SetThresholdPolarity(1, 0);
         e.SetThresholdEntryByte(0, 0, 1);
         e.Reset();
         return IndexesHolding(e, 900) + e.GetThresholdPolarity(1);
       },
       1,
       {}},
  };
  RunEncoderTable(kXrn, rows);
  RunEncoderTable(2, {rows[0], rows[5], rows[22]});
}
