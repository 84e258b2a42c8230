#include <gtest/gtest.h>

#include "SimScopeHeader.h"
#include "SimScopeInstrument.h"
#include "SimScopeWaveform.h"

namespace {

using simscope::HeaderMatches;

TEST(SimScopeHeader, ShortAndLongFormsWithChannelNumbers) {
  struct Case {
    const char* pattern;
    const char* header;
    bool matches;
    int number;
  };
  const Case cases[] = {
      {":SYSTem:ERRor?", ":SYSTem:ERRor?", true, -1},
      {":SYSTem:ERRor?", "SYST:ERR?", true, -1},
      {":SYSTem:ERRor?", ":syst:error?", true, -1},
      {":SYSTem:ERRor?", ":SYSTE:ERR?", false, -1},
      {":SYSTem:ERRor?", ":SYST:ERR", false, -1},
      {":CHANnel#:SCALe?", ":CHAN3:SCAL?", true, 3},
      {":CHANnel#:SCALe?", ":CHANNEL12:SCALE?", true, 12},
      {":CHANnel#:SCALe?", ":CHAN:SCAL?", true, 1},
      {"CH#:SCAle?", "CH1:SCALE?", true, 1},
      {":ACQuire#:STATe?", ":ACQ1:STAT?", true, 1},
      {"TRIG_MODE", "trig_mode", true, -1},
      {":TRIGger1:MODE?", ":TRIG1:MODE?", true, -1},
  };
  for (const Case& c : cases) {
    int number = -1;
    EXPECT_EQ(HeaderMatches(c.pattern, c.header, &number), c.matches) << c.pattern << " " << c.header;
    if (c.matches) {
      EXPECT_EQ(number, c.number) << c.header;
    }
  }
}

TEST(SimScopeInstrument, TriggersAfterTheSetNumberOfPolls) {
  SimScopeOptions options;
  options.pollsBeforeTrigger = 2;
  SimScopeInstrument scope(options);
  EXPECT_EQ(scope.Handle("TRIGger:STATE?"), "SAVE\n");
  scope.Handle("ACQUIRE:STATE RUN");
  // A Tektronix says "ARMED" while it fills the pre-trigger part, then waits
  // "READY".
  EXPECT_EQ(scope.Handle("TRIGGER:STATE?"), "ARMED\n");
  EXPECT_EQ(scope.Handle("TRIGGER:STATE?"), "READY\n");
  EXPECT_EQ(scope.Handle("TRIGGER:STATE?"), "SAVE\n");
}

TEST(SimScopeInstrument, BlocksCarryTheKnownWaveformAndTheFaults) {
  SimScopeOptions options;
  options.recordLength = 20;
  options.channels = 2;
  SimScopeInstrument scope(options);
  scope.Handle("DATA:SOURCE CH2");
  const std::vector<uint8_t> wave = simscope::Waveform(1, 20);
  EXPECT_EQ(scope.Handle("CURVE?"), "#220" + std::string(wave.begin(), wave.end()) + "\n");
  options.indefiniteBlocks = true;
  scope.SetOptions(options);
  EXPECT_EQ(scope.Handle(":CHAN2:DATA?").substr(0, 2), "#0");
  options.indefiniteBlocks = false;
  options.shortBlocks = true;
  scope.SetOptions(options);
  EXPECT_EQ(scope.Handle("C1:WF? DAT1").size(), 4u + 10u);
  options.shortBlocks = false;
  options.oversizeFactor = 2;
  scope.SetOptions(options);
  EXPECT_EQ(scope.Handle("CURVE?").substr(0, 4), "#240");
  // A channel that does not exist queues an error and answers nothing.
  EXPECT_EQ(scope.Handle(":CHANnel3:DATA?"), "");
  EXPECT_EQ(scope.Handle(":SYST:ERR?"), "-113,\"Undefined header\"\n");
  EXPECT_EQ(scope.Handle(":SYST:ERR?"), "0,\"No error\"\n");
}

TEST(SimScopeInstrument, RefusedPrefixesWrongIdentityAndSilence) {
  SimScopeOptions options;
  options.brand = 3;
  options.refusedPrefixes = {":TRIG:MOD"};
  SimScopeInstrument scope(options);
  EXPECT_EQ(scope.Handle("*IDN?"), "GW,GDS-2104E,P930116,V1.28\r\n");
  scope.Handle(":TRIG:MOD NORM");
  EXPECT_EQ(scope.TriggerMode(), "AUTO");
  EXPECT_EQ(scope.Handle(":SYSTem:ERRor?"), "-221,\"Settings conflict\"\r\n");
  options.wrongIdentity = true;
  scope.SetOptions(options);
  EXPECT_EQ(scope.Handle("*idn?").substr(0, 10), "TEKTRONIX,");
  options.silent = true;
  scope.SetOptions(options);
  EXPECT_EQ(scope.Handle("*IDN?"), "");
  EXPECT_EQ(scope.CommandLog().size(), 5u);
}

}  // namespace
