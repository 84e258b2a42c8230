#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "params/cXWTParam.h"
#include "params/tests/EncoderTable.h"

using blockexpect::Bytes;
using blockexpect::Le16;
using blockexpect::Le32;
using blockexpect::Repeat;
using zqparams::cParamBase;

namespace {

constexpr int kXwt = 0;

int64_t RateOrFail(cParamBase& e, int64_t rate) { return e.SetSampleRate(rate) ? e.SampleRate() : -1; }

}  // namespace

// Every operation the XWT encoder has, with the exact bytes it leaves in
// the 108-byte block.
TEST(cXWTParam, OperationsWriteTheirFieldsOfTheBlock) {
  const std::vector<EncoderRow> rows = {
      {"100 MHz gives divider 0",
       [](cParamBase& e) {
         e.SetSampleRate(5);
         return RateOrFail(e, 100000000);
       },
       100000000,
       {}},
      {"50 MHz gives divider 2",
       [](cParamBase& e) { return RateOrFail(e, 50000000); },
       50000000,
       {{40, Le32(2)}}},
      {"800 MHz is the top rate",
       [](cParamBase& e) { return RateOrFail(e, 800000000); },
       800000000,
       {{40, Le32(0xFFFFFFFF)}, {44, Le16(0xFFFF)}}},
      {"800 MHz + 1 is refused", [](cParamBase& e) { return RateOrFail(e, 800000001); }, -1, {}},
      {"rate 0 is refused", [](cParamBase& e) { return RateOrFail(e, 0); }, -1, {}},

      {"LA threshold code",
       [](cParamBase& e) {
         e.SetThresholdCode(0, 0x9E);
         return 0;
       },
       0,
       {{72, Bytes({0x9E})}}},
      {"I2C threshold code",
       [](cParamBase& e) {
         e.SetThresholdCode(1, 0x1C0);
         return 0;
       },
       0,
       {{73, Bytes({0xC0})}}},
      {"I2C threshold routes the external pin",
       [](cParamBase& e) {
         e.SetI2CThresholdCode(0x40);
         return 0;
       },
       0,
       {{47, Bytes({0x01})}, {73, Bytes({0x40})}}},
      {"calibrated thresholds are not an XWT setting",
       [](cParamBase& e) {
         e.SetThreshold(0, 1500);
         return e.GetThreshold(0);
       },
       0,
       {}},

      {"LA mode off",
       [](cParamBase& e) {
         e.EnableLAMode(0);
         return 0;
       },
       0,
       {{46, Bytes({0x10})}}},
      {"pure LA mode",
       [](cParamBase& e) {
         e.EnablePureLAMode(1);
         return 0;
       },
       0,
       {{46, Bytes({0x20})}}},
      {"16-bit channel mask",
       [](cParamBase& e) {
         e.SetChMask(0x12345678);
         return 0;
       },
       0,
       {{48, Le16(0x5678)}}},
      {"no 32-bit mask words",
       [](cParamBase& e) {
         e.SetChMaskLo(0xFFFFFFFF, 0xFFFFFFFF);
         return 0;
       },
       0,
       {}},
      {"external pin",
       [](cParamBase& e) {
         e.EnableExtPin(1);
         return 0;
       },
       0,
       {{47, Bytes({0x01})}}},
      {"external pin select 3",
       [](cParamBase& e) {
         e.SelectExtPin(3);
         return 0;
       },
       0,
       {{47, Bytes({0xC0})}}},
      {"external pin select 2",
       [](cParamBase& e) {
         e.SelectExtPin(2);
         return 0;
       },
       0,
       {{47, Bytes({0x80})}}},
      {"trigger in",
       [](cParamBase& e) {
         e.SetTrigIn(1);
         return 0;
       },
       0,
       {{46, Bytes({0x08})}}},
      {"pass count 0",
       [](cParamBase& e) {
         e.SetPassCnt(0);
         return 0;
       },
       0,
       {{56, Le32(0xFFFFFFFF)}}},
      {"pass count 100",
       [](cParamBase& e) {
         e.SetPassCnt(100);
         return 0;
       },
       0,
       {{56, Le32(99)}}},
      {"state mode off",
       [](cParamBase& e) {
         e.SetStateMode(0);
         return 0;
       },
       0,
       {{46, Bytes({0x01})}}},
      {"state mode bits 0..3",
       [](cParamBase& e) {
         e.SetStateModeBits(0xF);
         return 0;
       },
       0,
       {{46, Bytes({0x06, 0x06})}}},
      {"state mode bits 0 and 2",
       [](cParamBase& e) {
         e.SetStateModeBits(0x5);
         return 0;
       },
       0,
       {{46, Bytes({0x04, 0x02})}}},
      {"I2C port",
       [](cParamBase& e) {
         e.SelectI2CPort(1);
         return 0;
       },
       0,
       {{47, Bytes({0x10})}}},
      {"auxiliary words",
       [](cParamBase& e) {
         e.SetAuxA(0, 1);
         e.SetAuxB(1, 2);
         return int64_t{e.GetAuxA(0)} + e.GetAuxB(1) + (e.GetAuxWords() == e.GetBlock() + 24 ? 100 : 0);
       },
       103,
       {{24, Le32(1)}, {36, Le32(2)}}},

      // The XWT table starts at nibble 1: channel c uses nibble c + 1.
      {"glitch filter on channel 0",
       [](cParamBase& e) {
         const uint8_t mask[1] = {0x01};
         e.SetGlitchFilter(mask, 1, 7);
         return 0;
       },
       0,
       {{60, Bytes({0x70})}}},
      {"glitch filter over 24 channels spares the threshold code",
       [](cParamBase& e) {
         const uint8_t mask[4] = {0xFF, 0xFF, 0xFF, 0xFF};
         e.SetThresholdCode(0, 0x9E);
         e.SetGlitchFilter(mask, 4, 1);
         return 0;
       },
       0,
       {{60, Bytes({0x10})}, {61, Repeat(0x11, 11)}, {72, Bytes({0x9E})}}},

      {"block size", [](cParamBase& e) { return e.GetBlockSize(); }, 108, {}},
      {"one sample per word", [](cParamBase& e) { return e.GetSamplesPerWord(); }, 1, {}},
      {"DDR is reported on", [](cParamBase& e) { return e.IsDDREnabled(); }, 1, {}},
      {"no Schmitt trigger",
       [](cParamBase& e) {
         e.SetSchmittEnable(1);
         return e.IsSchmittEnabled();
       },
       0,
       {}},
      {"no trigger delay field", [](cParamBase& e) { return e.SetTrigDelay(5); }, -1, {}},
      {"reset clears the block",
       [](cParamBase& e) {
         e.SetChMask(0xFFFF);
         e.SelectI2CPort(1);
         e.Reset();
         return 0;
       },
       0,
       {}},
  };
  RunEncoderTable(kXwt, rows);
}
