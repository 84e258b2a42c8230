#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "params/cVn3KParam.h"
#include "params/tests/EncoderTable.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using blockexpect::Repeat;
using zqparams::cParamBase;

namespace {

constexpr int kVn = 3;

std::vector<uint8_t> CalibrationRecord(uint8_t marker, float offset, float gain) {
  std::vector<uint8_t> record(64, 0);
  for (int g = 0; g < 4; ++g) {
    std::memcpy(&record[4 * g], &offset, 4);
    std::memcpy(&record[16 + 4 * g], &gain, 4);
  }
  record[32] = marker;
  record[40] = 0x77;  // kept as it came
  return record;
}

int64_t RateOrFail(cParamBase& e, int64_t rate) { return e.SetSampleRate(rate) ? e.SampleRate() : -1; }

}  // namespace

// Every operation the Vn encoder has, and a few it must not have, each with
// the exact bytes it leaves in the 172-byte block.
TEST(cVn3KParam, OperationsWriteTheirFieldsOfTheBlock) {
  const std::vector<uint8_t> stateRecord = [] {
    std::vector<uint8_t> r(36);
    for (int i = 0; i < 36; ++i) r[i] = static_cast<uint8_t>(i + 1);
    return r;
  }();
  const std::vector<EncoderRow> rows = {
      // Sample-clock divider: 200 MHz / rate - 2, all ones above 200 MHz.
      {"100 MHz gives divider 0", [](cParamBase& e) { e.SetSampleRate(1000000); return RateOrFail(e, 100000000); },
       100000000, {}},
      {"1 MHz gives divider 198", [](cParamBase& e) { return RateOrFail(e, 1000000); }, 1000000,
       {{40, Le32(198)}, {44, Le16(0)}}},
      {"1 Hz gives the largest divider", [](cParamBase& e) { return RateOrFail(e, 1); }, 1,
       {{40, Le32(199999998)}}},
      {"200 MHz gives all ones", [](cParamBase& e) { return RateOrFail(e, 200000000); }, 200000000,
       {{40, Le32(0xFFFFFFFF)}, {44, Le16(0xFFFF)}}},
      {"2 GHz is the top rate", [](cParamBase& e) { return RateOrFail(e, 2000000000); }, 2000000000,
       {{40, Le32(0xFFFFFFFF)}, {44, Le16(0xFFFF)}}},
      {"rate 0 is refused", [](cParamBase& e) { return RateOrFail(e, 0); }, -1, {}},
      {"a negative rate is refused", [](cParamBase& e) { return RateOrFail(e, -100); }, -1, {}},
      {"2 GHz + 1 is refused", [](cParamBase& e) { return RateOrFail(e, 2000000001); }, -1, {}},
      {"DSO rate is not a Vn setting", [](cParamBase& e) { return int64_t{e.SetDSOSampleRate(1000)}; }, 0, {}},

      // Legacy threshold code: mV / 50 + 128, port 0 only, one byte of four.
      {"legacy code 1500 mV", [](cParamBase& e) { e.SetThresholdCode(0, 1500); return 0; }, 0,
       {{116, Le32(158)}}},
      {"legacy code clamps high", [](cParamBase& e) { e.SetThresholdCode(0, 10000); return 0; }, 0,
       {{116, Le32(255)}}},
      {"legacy code clamps low", [](cParamBase& e) { e.SetThresholdCode(0, -7000); return 0; }, 0, {}},
      {"legacy code ignores port 1", [](cParamBase& e) { e.SetThresholdCode(1, 1500); return 0; }, 0, {}},

      // Calibrated threshold codes of groups 0..3.
      {"1500 mV gives 161", [](cParamBase& e) { e.SetThreshold(0, 1500); return e.GetThreshold(0); }, 161,
       {{116, Bytes({161})}}},
      {"100200 mV is raw code 200", [](cParamBase& e) { e.SetThreshold(2, 100200); return e.GetThreshold(2); },
       200, {{118, Bytes({200})}}},
      {"-10000 mV gives 0",
       [](cParamBase& e) { e.SetThreshold(1, 1500); e.SetThreshold(1, -10000); return e.GetThreshold(1); }, 0, {}},
      {"20000 mV clamps to 255", [](cParamBase& e) { e.SetThreshold(3, 20000); return e.GetThreshold(3); }, 255,
       {{119, Bytes({255})}}},
      {"group 4 does not exist", [](cParamBase& e) { e.SetThreshold(4, 1500); return e.GetThreshold(4); }, 0, {}},
      {"Schmitt pairs keep the upper code first",
       [](cParamBase& e) {
         e.SetSchmittEnable(1);
         e.SetThreshold(0, 500);   // 143
         e.SetThreshold(1, 3000);  // 189
         e.SetThreshold(2, 3000);  // 189
         e.SetThreshold(3, 500);   // 143: swaps 0 and 2, leaves 1 and 3
         return e.IsSchmittEnabled();
       },
       1, {{108, Le32(0x40000000)}, {116, Bytes({189, 189, 143, 143})}}},
      {"without Schmitt no swap",
       [](cParamBase& e) { e.SetThreshold(0, 500); e.SetThreshold(2, 3000); e.SetThreshold(3, 500); return 0; },
       0, {{116, Bytes({143, 0, 189, 143})}}},
      {"a calibration record changes the codes",
       [](cParamBase& e) {
         const auto record = CalibrationRecord(0xAA, 0.5f, 0.015625f);
         const int marker = e.SetProbeCalibration(3, record.data());
         e.SetThreshold(1, 1000);  // (1.0 - 0.5) / 0.015625
         return marker * 1000 + e.GetThreshold(1);
       },
       0xAA * 1000 + 32, {{117, Bytes({32})}}},
      {"a record without the marker is not taken",
       [](cParamBase& e) {
         const auto record = CalibrationRecord(0xAB, 0.5f, 0.015625f);
         const int marker = e.SetProbeCalibration(0, record.data());
         e.SetThreshold(0, 1000);
         return marker * 1000 + e.GetThreshold(0);
       },
       0xAB * 1000 + 152, {{116, Bytes({152})}}},

      // Mode and option flags.
      {"LA mode off", [](cParamBase& e) { e.EnableLAMode(0); return 0; }, 0, {{46, Bytes({0x10})}}},
      {"LA mode on", [](cParamBase& e) { e.EnableLAMode(0); e.EnableLAMode(1); return 0; }, 0, {}},
      {"pure LA mode", [](cParamBase& e) { e.EnablePureLAMode(1); return 0; }, 0, {{46, Bytes({0x20})}}},
      {"no-PA mode", [](cParamBase& e) { e.EnableNoPAMode(1); return 0; }, 0, {{47, Bytes({0x40})}}},
      {"LA slot", [](cParamBase& e) { e.SelectLaSlot(1); return 0; }, 0, {{47, Bytes({0x80})}}},
      {"external pin", [](cParamBase& e) { e.EnableExtPin(1); return 0; }, 0, {{47, Bytes({0x01})}}},
      {"trigger in", [](cParamBase& e) { e.SetTrigIn(1); return 0; }, 0, {{46, Bytes({0x08})}}},
      {"state mode off", [](cParamBase& e) { e.SetStateMode(0); return 0; }, 0, {{46, Bytes({0x01})}}},
      {"state mode bits 3", [](cParamBase& e) { e.SetStateModeBits(3); return 0; }, 0, {{46, Bytes({0x06})}}},
      {"state mode bit 0 goes to bit 2", [](cParamBase& e) { e.SetStateModeBits(1); return 0; }, 0,
       {{46, Bytes({0x04})}}},
      {"voltage detect sets two bits", [](cParamBase& e) { e.SetVoltDetect(1); return 0; }, 0,
       {{47, Bytes({0x0C})}}},

      // Channel masks: 32 channels, so the high half and the other mask
      // operations have nothing to write.
      {"low mask ignores the high half", [](cParamBase& e) { e.SetChMaskLo(0x12345678, 0xFFFFFFFF); return 0; }, 0,
       {{48, Le32(0x12345678)}}},
      {"no 16-bit mask field", [](cParamBase& e) { e.SetChMask(0xFFFF); return 0; }, 0, {}},
      {"no high mask words", [](cParamBase& e) { e.SetChMaskHi(1, 2); return 0; }, 0, {}},

      {"state-mode record",
       [&](cParamBase& e) { e.SetStateModeEx(stateRecord.data(), 36); return 0; }, 0,
       {{124, Bytes({1, 2, 3})}, {128, Bytes({5, 6, 13, 14, 21, 22, 29, 30})}}},
      {"short state-mode record stops at its end",
       [&](cParamBase& e) { e.SetStateModeEx(stateRecord.data(), 6); return 0; }, 0,
       {{124, Bytes({1, 2, 3})}, {128, Bytes({5, 6})}}},

      // Trigger-out word, pass count, DDR.
      {"trigger-out keeps the Schmitt bit",
       [](cParamBase& e) { e.SetSchmittEnable(1); e.SetTrigOutBehavior(0x0000FFFF); return 0; }, 0,
       {{108, Le32(0x4000FFFF)}}},
      {"trigger-out does not set the Schmitt bit", [](cParamBase& e) { e.SetTrigOutBehavior(0xFFFFFFFF); return 0; },
       0, {{108, Le32(0xBFFFFFFF)}}},
      {"pass count 4096", [](cParamBase& e) { e.SetPassCnt(4096); return 0; }, 0, {{112, Le32(4095)}}},
      {"pass count 0 wraps in 24 bits", [](cParamBase& e) { e.SetPassCnt(0); return 0; }, 0,
       {{112, Le32(0x00FFFFFF)}}},
      {"DDR delay keeps 10 bits", [](cParamBase& e) { return e.SetDDRDelay(0xFFFF); }, 1023, {{138, Le16(0x03FF)}}},
      {"DDR field", [](cParamBase& e) { e.SetDDRField(0xFF); return 0; }, 0, {{136, Bytes({0x1F})}}},
      {"channel width", [](cParamBase& e) { e.SetChWidth(0xFF); return 0; }, 0, {{137, Bytes({0x07})}}},
      {"DDR on clears the trigger positions",
       [](cParamBase& e) {
         e.SetTrigPosA(1);
         e.SetTrigPosB(2);
         e.SetTrigPosC(3);
         e.EnableDDR(1);
         return e.IsDDREnabled();
       },
       1, {{138, Le16(0x8000)}}},
      {"DDR off keeps them",
       [](cParamBase& e) { e.SetTrigPosC(3); e.EnableDDR(0); return e.IsDDREnabled(); }, 0, {{148, Le32(3)}}},
      {"DDR flag", [](cParamBase& e) { e.SetDDRFlag(1); return 0; }, 0, {{108, Le32(0x80000000)}}},
      {"DDR count keeps 30 bits", [](cParamBase& e) { e.SetDDRCount(0xFFFFFFFF); return 0; }, 0,
       {{108, Le32(0x3FFFFFFF)}}},
      {"DDR reserved writes nothing", [](cParamBase& e) { e.SetDDRReserved(7); return e.IsDDRSupported(); }, 1, {}},
      {"trigger positions",
       [](cParamBase& e) {
         e.SetTrigPosA(0x11223344);
         e.SetTrigPosB(0x55667788);
         e.SetTrigPosC(0x99AABBCC);
         return int64_t{e.GetTrigPosA()} + e.GetTrigPosB();
       },
       int64_t{0x11223344} + 0x55667788, {{140, Le32(0x11223344)}, {144, Le32(0x55667788)}, {148, Le32(0x99AABBCC)}}},

      // Auxiliary words and the clock word.
      {"auxiliary words",
       [](cParamBase& e) {
         e.SetAuxA(0, 0xA0);
         e.SetAuxA(1, 0xA1);
         e.SetAuxB(0, 0xB0);
         e.SetAuxB(1, 0xB1);
         e.SetAuxA(2, 0xEE);  // there are two of each
         return int64_t{e.GetAuxA(1)} * 0x100 + e.GetAuxB(0) + (e.GetAuxWords() == e.GetBlock() + 24 ? 0x10000 : 0);
       },
       0x10000 + 0xA100 + 0xB0, {{24, Le32(0xA0)}, {28, Le32(0xA1)}, {32, Le32(0xB0)}, {36, Le32(0xB1)}}},
      {"deskew clock keeps 12 bits", [](cParamBase& e) { e.SetDeskewClock(0xFFFFFFFF); return 0; }, 0,
       {{56, Le32(0x00000FFF)}}},
      {"tuning word C in bits 12..17", [](cParamBase& e) { e.SetTuningWordC(0xFF); return 0; }, 0,
       {{56, Le32(0x0003F000)}}},
      {"trigger delay 0 means none", [](cParamBase& e) { return e.SetTrigDelay(0); }, -1, {{52, Le32(0xFFFFFFFF)}}},
      {"trigger delay", [](cParamBase& e) { e.SetTrigDelay(1234); return 0; }, 0, {{52, Le32(1234)}}},

      // Deskew table: (16 - delay) in six-bit fields; the clock fields come
      // from index 128 on when more than 16 delays are given.
      {"two delays",
       [](cParamBase& e) {
         const uint8_t d[2] = {16, 15};
         e.SetChannelDeskew(d, 2);
         return 0;
       },
       0, {{56, Le32(0x410)}, {64, Bytes({0x40})}}},
      {"twenty delays and the clock delays",
       [](cParamBase& e) {
         std::vector<uint8_t> d(130, 0);
         for (int c = 0; c < 20; ++c) d[c] = static_cast<uint8_t>(16 - c);
         d[128] = 10;
         d[129] = 20;
         e.SetChannelDeskew(d.data(), 20);
         return 0;
       },
       0,
       {{56, Le32(0x0F06)},
        {64, Bytes({0x40, 0x20, 0x0c, 0x44, 0x61, 0x1c, 0x48, 0xa2, 0x2c, 0x4c, 0xe3, 0x3c, 0x50, 0x24, 0x4d})}}},
      {"clearing the pattern keeps the clock word",
       [](cParamBase& e) {
         const uint8_t d[2] = {0, 0};
         e.SetChannelDeskew(d, 2);
         e.ClearPattern();
         return 0;
       },
       0, {{56, Le32(0x410)}}},

      // Glitch filter: a nibble per channel, 40 channels at most.
      {"glitch filter on channels 0 and 2",
       [](cParamBase& e) {
         const uint8_t mask[1] = {0x05};
         e.SetGlitchFilter(mask, 1, 3);
         return 0;
       },
       0, {{88, Bytes({0x03, 0x03})}}},
      {"a 6-byte mask covers 40 channels",
       [](cParamBase& e) {
         const uint8_t mask[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
         e.SetGlitchFilter(mask, 6, 1);
         return 0;
       },
       0, {{88, Repeat(0x11, 20)}}},
      {"an odd channel's value is cut to 8 bits",
       [](cParamBase& e) {
         const uint8_t mask[1] = {0x02};
         e.SetGlitchFilter(mask, 1, 0x1F);
         return 0;
       },
       0, {{88, Bytes({0xF0})}}},

      // Answers of the class.
      {"block size", [](cParamBase& e) { return e.GetBlockSize(); }, 172, {}},
      {"samples per word", [](cParamBase& e) { return e.GetSamplesPerWord(); }, 16, {}},
      {"no analog block", [](cParamBase& e) { return e.GetAnalogBlockSize() + (e.GetAnalogBlock() ? 1 : 0); }, 0, {}},
      {"no threshold block", [](cParamBase& e) { return e.GetThresholdBlockSize() + (e.GetThresholdEntry(0) ? 1 : 0); },
       0, {}},
      {"no GTX fields",
       [](cParamBase& e) {
         e.SetGTXValue(1);
         e.SetGTXMode(3);
         e.SetFreqOut(1);
         return 0;
       },
       0, {}},
      {"probe mask", [](cParamBase& e) { e.SetProbeMask(5); return e.GetProbeMask(); }, 5, {}},
      {"no tuning table", [](cParamBase& e) { return e.TuningParam(1, nullptr, 0); }, 0, {}},
      {"reset clears the block",
       [](cParamBase& e) {
         e.SetChMaskLo(0xFFFFFFFF, 0);
         e.SetSampleRate(1000);
         e.Reset();
         return 0;
       },
       0, {}},
  };
  RunEncoderTable(kVn, rows);
}
