#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "SimScopeWaveform.h"
#include "dso/link/CreateDsoDevice.h"
#include "dso/link/GwInstekDsoDevice.h"
#include "dso/link/KeysightDsoDevice.h"
#include "dso/link/LeCroyDsoDevice.h"
#include "dso/link/RohdeHamegDsoDevice.h"
#include "dso/link/TekDsoDevice.h"
#include "dso/link/VisaTransport.h"
#include "dso/link/tests/AnswerTableTransport.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

// A brand device whose queries that the simulator leaves unanswered end
// after 300 ms, not 5 s.
template <class Device>
class Quick : public Device {
 public:
  using Device::Device;
  IDsoTransport* CreateTransport() override {
    auto* transport = new VisaTransport(this->Brand());
    transport->SetOpenTimeout(300);
    return transport;
  }
};

class DsoBrandDevicesTest : public DsoTestBench {
 protected:
  bool open(ScpiDsoDevice& device, SimScope& scope) {
    WriteAliases({"USB0::0x0699::0x0522::C012345::INSTR = " + Endpoint(scope)});
    DsoOpenSettings settings;
    settings.brand = device.Brand();
    settings.connection.kind = 1;
    return device.Open(settings);
  }

  static std::vector<std::string> since(SimScope& scope, size_t first) {
    const std::vector<std::string> log = scope.Instrument().CommandLog();
    return std::vector<std::string>(log.begin() + static_cast<long>(std::min(first, log.size())), log.end());
  }

  static bool contains(const std::vector<std::string>& log, const std::string& command) {
    return std::find(log.begin(), log.end(), command) != log.end();
  }

  int notesContaining(const QString& part) {
    int n = 0;
    for (const QString& text : LogTexts()) n += text.contains(part) ? 1 : 0;
    return n;
  }
};

TEST_F(DsoBrandDevicesTest, TektronixSetsUpWithTheCommandsInOrderAndReadsLevels) {
  SimScopeOptions options;
  options.channels = 2;
  options.channelsOn = 0x3;
  options.answerBeyondChannels = false;
  options.recordLength = 500;
  SimScope& scope = StartScope(options);
  Quick<TekDsoDevice> device;
  ASSERT_TRUE(open(device, scope)) << device.ErrorText().toStdString();
  EXPECT_EQ(device.ChannelCount(), 2);

  const size_t first = scope.Instrument().CommandLog().size();
  DsoCaptureSetup setup;
  setup.requestedSampleRate = 1000000000;
  ASSERT_TRUE(device.SetupCapture(setup));
  const std::vector<std::string> expected = {
      "HEADER OFF",
      "HORizontal:ROLL OFF",
      "HORIZONTAL:VIEW MAIN",
      "HORizontal:MAIn:SAMPLERate 1000000000",
      "HORIZONTAL:SAMPLERATE?",
      "HORIZONTAL:RECORDLENGTH?",
      "TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE;COUPLING DC",
      "TRIGGER:A:EDGE:SOURCE?",
      "TRIGGER:A:LEVEL TTL;MODE NORMAL",
      "TRIGGER:A:MODE?",
  };
  EXPECT_EQ(since(scope, first), expected);
  EXPECT_EQ(device.SampleRate(), 1000000000);
  EXPECT_EQ(device.State(), DsoStateSetUp);

  // A second set-up before the capture is read only polls.
  const size_t second = scope.Instrument().CommandLog().size();
  ASSERT_TRUE(device.SetupCapture(setup));
  EXPECT_EQ(since(scope, second), std::vector<std::string>({"ACQUIRE:STATE?"}));

  ASSERT_TRUE(device.ArmSingle());
  int state = DsoStateArmed;
  for (int i = 0; i < 10 && state != DsoStateTriggered; ++i) state = device.PollState();
  ASSERT_EQ(state, DsoStateTriggered);
  DsoWaveformSet set;
  ASSERT_TRUE(device.ReadWaveforms(set));
  EXPECT_EQ(set.channelCount, 2);
  EXPECT_EQ(set.recordBytes, 500);
  EXPECT_EQ(set.sampleInterval, 1000);  // 1 ns
  EXPECT_EQ(set.triggerIndex, 250);
  for (int channel = 0; channel < 2; ++channel) {
    // The simulator sent RIBINARY (signed); the device hands on offset binary.
    const std::vector<uint8_t> wave = simscope::Waveform(channel, 500);
    ASSERT_EQ(set.byteCounts[channel], 500);
    EXPECT_EQ(std::memcmp(set.samples[channel], wave.data(), 500), 0) << channel;
    EXPECT_DOUBLE_EQ(set.scale[channel].gain, 4.0);
    EXPECT_DOUBLE_EQ(set.scale[channel].countOffset, 0.0);
    EXPECT_EQ(set.scale[channel].flags, 1);  // DC, full bandwidth
  }
}

TEST_F(DsoBrandDevicesTest, TektronixTriggerSourceSearch) {
  struct Case {
    std::vector<std::string> refused;
    int variant;
    const char* prefix;
    const char* source;
    const char* levelCommand;
  };
  const Case cases[] = {
      {{"TRIGGER:A"}, 0, "TRIGGER:MAIN", "AUX", "TRIGGER:MAIN:LEVEL TTL;MODE NORMAL"},
      {{"TRIGGER:A:EDGE:SOURCE AUX", "TRIGGER:A:EDGE:SOURCE EXT"},
       0,
       "TRIGGER:A",
       "CH4",
       "TRIGGER:A:LEVEL:CH4 1.4;MODE NORMAL"},
      {{"TRIGGER:A:EDGE:SOURCE AUX"}, 3, "TRIGGER:A", "EXT", "TRIGGER:A:LEVEL TTL;MODE NORMAL"},
      {{}, 4, "TRIGGER:MAIN", "AUX", "TRIGGER:MAIN:LEVEL TTL;MODE NORMAL"},
  };
  for (const Case& c : cases) {
    SimScopeOptions options;
    options.refusedPrefixes = c.refused;
    SimScope& scope = StartScope(options);
    StoreVariant(8, c.variant);
    Quick<TekDsoDevice> device;
    ASSERT_TRUE(open(device, scope));
    ASSERT_TRUE(device.SetupCapture(DsoCaptureSetup())) << c.source;
    EXPECT_EQ(device.TriggerPrefix(), c.prefix);
    EXPECT_EQ(device.TriggerSource(), c.source);
    EXPECT_TRUE(contains(scope.Instrument().CommandLog(), c.levelCommand)) << c.levelCommand;
    if (std::string(c.prefix) == "TRIGGER:MAIN" && c.variant == 0) {
      // All six sources failed on the first prefix.
      int tries = 0;
      for (const std::string& line : scope.Instrument().CommandLog())
        tries += line.rfind("TRIGGER:A:EDGE:SOURCE ", 0) == 0 ? 1 : 0;
      EXPECT_EQ(tries, 6);
    }
  }
}

TEST_F(DsoBrandDevicesTest, TektronixWithoutAnyTriggerSourceFailsTheSetup) {
  SimScopeOptions options;
  options.refusedPrefixes = {"TRIGGER:"};
  SimScope& scope = StartScope(options);
  Quick<TekDsoDevice> device;
  ASSERT_TRUE(open(device, scope));
  EXPECT_FALSE(device.SetupCapture(DsoCaptureSetup()));
  EXPECT_EQ(device.State(), DsoStateError);
  EXPECT_FALSE(device.IsSetUp());
}

TEST_F(DsoBrandDevicesTest, KeysightTriggerModeFollowsTheModelLine) {
  struct Case {
    std::string mode;
    int variant;
    const char* firstSweep;  // null: no sweep command
    const char* source;
  };
  const Case cases[] = {
      {"NORMAL", 0, nullptr, "EXT"},
      {"AUTO", 0, ":TRIGger:SWEep TRIGgered", "EXT"},
      {"AUTO", 2, ":TRIGger:SWEep NORMal", "EXT"},
      {"AUTO", 1, ":TRIGger:SWEep TRIGgered", "AUX"},
  };
  for (const Case& c : cases) {
    SimScopeOptions options;
    options.brand = 5;
    options.triggerMode = c.mode;
    SimScope& scope = StartScope(options);
    StoreVariant(5, c.variant);
    Quick<KeysightDsoDevice> device(5);
    ASSERT_TRUE(open(device, scope));
    ASSERT_TRUE(device.SetupCapture(DsoCaptureSetup()));
    EXPECT_EQ(device.TriggerSource(), c.source);
    std::string firstSweep;
    for (const std::string& line : scope.Instrument().CommandLog())
      if (line.rfind(":TRIGger:SWEep ", 0) == 0) {
        firstSweep = line;
        break;
      }
    EXPECT_EQ(firstSweep, c.firstSweep ? c.firstSweep : "") << c.mode << c.variant;
    EXPECT_TRUE(contains(scope.Instrument().CommandLog(), c.source == std::string("AUX")
                                                              ? ":TRIGger:LEVel AUX,0.6"
                                                              : ":TRIGger:EDGE:LEVel 1.4, EXT"));
  }
}

TEST_F(DsoBrandDevicesTest, KeysightReadsUnsignedOrConvertsSignedSamples) {
  for (const bool refuse : {false, true}) {
    SimScopeOptions options;
    options.brand = 5;
    options.recordLength = 300;
    if (refuse) options.refusedPrefixes = {":WAVeform:UNSigned ON"};
    SimScope& scope = StartScope(options);
    DsoCommandLog::Instance().Clear();
    Quick<KeysightDsoDevice> device(5);
    ASSERT_TRUE(open(device, scope));
    const std::vector<uint8_t> wave = simscope::Waveform(0, 300);
    for (int read = 0; read < 2; ++read) {
      DsoWaveformSet set;
      ASSERT_TRUE(device.ReadWaveforms(set)) << refuse;
      ASSERT_EQ(set.byteCounts[0], 300);
      EXPECT_EQ(std::memcmp(set.samples[0], wave.data(), 300), 0) << refuse;
      EXPECT_DOUBLE_EQ(set.scale[0].gain, 4.0);
      EXPECT_DOUBLE_EQ(set.scale[0].countOffset, 0.0);  // YREFerence 128 when unsigned
      EXPECT_EQ(set.triggerIndex, 0);
    }
    EXPECT_EQ(device.UnsignedAccepted(), !refuse);
    EXPECT_EQ(
        notesContaining(":WAVeform:UNSigned not supported - samples are signed, converting after transfer"),
        refuse ? 1 : 0);
  }
}

TEST(DsoBrandParsers, RohdeSchwarzDataHeader) {
  struct Case {
    const char* answer;
    bool ok;
    int points;
  };
  const Case cases[] = {
      {"-5.0E-6,5.0E-6,10000,1", true, 10000},
      {"-5.0E-6,5.0E-6,10000", true, 10000},
      {"-5.0E-6,5.0E-6", false, 0},
      {"-5.0E-6,5.0E-6,0", false, 0},
      {"", false, 0},
      {"a,b,,1", false, 0},
  };
  for (const Case& c : cases) {
    double start = 0, stop = 0;
    int points = 0;
    EXPECT_EQ(RohdeHamegDsoDevice::ParseDataHeader(c.answer, start, stop, points), c.ok) << c.answer;
    if (c.ok) {
      EXPECT_EQ(points, c.points);
    }
  }
}

TEST(DsoBrandParsers, RohdeSchwarzAndHamegDrawTheSameLevels) {
  // Y increment 2 mV, Y origin 0.1 V: code 128 + 10 is 0.02 V + 0.1 V.
  const double increment = 0.002, origin = 0.1, gain = increment * 1000.0;
  const int code = 138;
  const double hameg = (code - 128 - RohdeHamegDsoDevice::CountOffset(4, origin, increment)) * gain;
  const double rohde = (code - 128) * gain + RohdeHamegDsoDevice::CountOffset(7, origin, increment) / 1000.0;
  EXPECT_NEAR(hameg, 120.0, 1e-9);
  EXPECT_NEAR(rohde, 120.0, 1e-9);
}

TEST(DsoBrandParsers, LeCroyInspectAnswer) {
  struct Case {
    const char* answer;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"name: \"12.5\"", true, 12.5},
      {"VERTICAL_GAIN       : 3.1250e-003", true, 3.125e-3},
      {"WAVE_ARRAY_COUNT : 1002  ", true, 1002},
      {"a:b: \"-4\"", true, -4},
      {"HORIZ_INTERVAL : \"\"", false, 0},
      {"name: text", false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(LeCroyDsoDevice::ParseInspectAnswer(c.answer, value), c.ok) << c.answer;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.answer;
    }
  }
}

TEST(DsoBrandParsers, GwInstekBlocksWithAndWithoutHeader) {
  const uint8_t samples[] = {0x00, 0x10, 0xFF, 0xFF, 0x80, 0x00, 0x7F, 0xFF};  // 16, -1, -32768, 32767
  const int16_t expected[] = {16, 0, -32768, 32767};
  const uint8_t header[] = {0x30, 0x89, 0x70, 0x5F, 0, 0, 0, 0};  // 1e-9 as a big-endian single
  struct Case {
    bool withHeader;
    QByteArray preamble;
    double period;
  };
  const Case cases[] = {
      {true, QByteArray(), 1e-9},
      {false, QByteArray(), 0},
      {false, QByteArray("Sampling Period,2.0e-08 \n"), 2e-8},
  };
  for (const Case& c : cases) {
    QByteArray block;
    if (c.withHeader) block.append(reinterpret_cast<const char*>(header), 8);
    block.append(reinterpret_cast<const char*>(samples), 8);
    double period = 0;
    const int64_t n = GwInstekDsoDevice::DecodeBlock(reinterpret_cast<uint8_t*>(block.data()), block.size(),
                                                     4, c.preamble, period);
    ASSERT_EQ(n, 4) << c.withHeader;
    int16_t decoded[4];
    std::memcpy(decoded, block.constData(), sizeof decoded);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(decoded[i], expected[i]) << i;
    EXPECT_NEAR(period, c.period, 1e-15);
  }
  uint8_t one = 0;
  double period = 0;
  EXPECT_EQ(GwInstekDsoDevice::DecodeBlock(&one, 1, 4, QByteArray(), period), 0);
}

TEST(DsoBrandParsers, FactoryMakesTheBrandsDevice) {
  struct Case {
    int brand;
    bool made;
  };
  const Case cases[] = {{0, false}, {1, true},  {2, true}, {3, true}, {4, true},
                        {5, true},  {6, true},  {7, true}, {8, true}, {9, false}};
  for (const Case& c : cases) {
    std::unique_ptr<IDsoDevice> device(CreateDsoDevice(c.brand));
    EXPECT_EQ(device != nullptr, c.made) << c.brand;
    if (device) {
      EXPECT_EQ(device->Brand(), c.brand);
    }
  }
  std::unique_ptr<IDsoDevice> gw(CreateDsoDevice(3));
  EXPECT_FALSE(static_cast<GwInstekDsoDevice*>(gw.get())->UsesByteSamples());
}

TEST(DsoBrandParsers, IdentityMatching) {
  struct Case {
    int brand;
    const char* idn;
    bool matches;
  };
  const Case cases[] = {
      {8, "TEKTRONIX,MSO54,C1,1", true},
      {8, "KEYSIGHT,X,1,1", false},
      {5, "Agilent Technologies,X,1", true},
      {2, "keysight technologies,X,1", true},
      {7, "Rohde&Schwarz,RTB2004,1,1", true},
      {4, "HAMEG,HMO,1,1", true},
      {7, "R&S,RTM,1,1", true},
      {6, "TELEDYNE LECROY,X,1", true},
      {3, "GW-INSTEK,GDS,1", true},
      {3, "GW,GDS-2104E,P9,V1", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<IDsoDevice> device(CreateDsoDevice(c.brand));
    EXPECT_EQ(dynamic_cast<IIdnMatcher*>(device.get())->Matches(c.idn), c.matches) << c.idn;
  }
}

}  // namespace

namespace {

// A brand device on an answer table.
template <class Device>
class OnTable : public Device {
 public:
  template <class... Args>
  OnTable(AnswerTableTransport* table, Args... args) : Device(args...), table_(table) {}
  IDsoTransport* CreateTransport() override { return table_; }

 private:
  AnswerTableTransport* table_;
};

QByteArray definiteBlock(const QByteArray& data) {
  const QByteArray length = QByteArray::number(data.size());
  return "#" + QByteArray::number(length.size()) + length + data + "\n";
}

class DsoBrandTableTest : public DsoTestBench {
 protected:
  template <class Device>
  static bool open(Device& device) {
    DsoOpenSettings settings;
    settings.brand = device.Brand();
    settings.connection.kind = 1;
    return device.Open(settings);
  }
};

TEST_F(DsoBrandTableTest, RohdeSchwarzReadNeedsThreeHeaderFieldsAndDrawsLikeTheOtherRoute) {
  const QByteArray samples("\x80\x8A\x76\x80", 4);
  for (const QByteArray& header : {QByteArray("-2.0E-9,1.0E-9"), QByteArray("-2.0E-9,1.0E-9,4,1")}) {
    QMap<QByteArray, QByteArray> answers = {
        {":CHANnel1:STATe?\n", "1"},
        {":FORMat?\n", "UINT,8"},
        {":CHANnel1:DATA:HEADer?\n", header},
        {":CHANnel1:DATA:XINCrement?\n", "1.0E-9"},
        {":CHANnel1:DATA:YINCrement?\n", "0.002"},
        {":CHANnel1:DATA:YORigin?\n", "0.1"},
        {":CHANnel1:BANDwidth?\n", "B20"},
    };
    auto* table = new AnswerTableTransport("Rohde&Schwarz,RTB2004,1,1", answers,
                                           {{":CHANnel1:DATA?\n", definiteBlock(samples)}});
    OnTable<RohdeHamegDsoDevice> device(table, 7);
    ASSERT_TRUE(open(device));
    EXPECT_EQ(device.ChannelCount(), 1);
    DsoWaveformSet set;
    const bool full = header.count(',') >= 2;
    EXPECT_EQ(device.ReadWaveforms(set), full) << header.constData();
    if (!full) {
      EXPECT_EQ(device.State(), DsoStateError);
      EXPECT_FALSE(table->sent.contains(":CHANnel1:DATA?\n"));
      continue;
    }
    EXPECT_EQ(set.recordBytes, 4);
    EXPECT_EQ(set.triggerIndex, 2);    // -start / interval
    EXPECT_EQ(set.scale[0].flags, 2);  // 20 MHz limit
    // Code 138: (10 * 2 mV) plus the 100 mV origin, as the page draws brand 7.
    const double mv =
        (uint8_t(set.samples[0][1]) - 128) * set.scale[0].gain + set.scale[0].countOffset / 1000.0;
    EXPECT_NEAR(mv, 120.0, 1e-9);
  }
}

TEST_F(DsoBrandTableTest, LeCroyReadsTheDescriptorThroughInspect) {
  const QByteArray signedSamples("\x00\x0A\xF6\x00", 4);  // 0, 10, -10, 0
  QMap<QByteArray, QByteArray> answers = {
      {"C1:VDIV?", "0.1"},
      {"C1:INSPECT? \"WAVE_ARRAY_COUNT\"", "WAVE_ARRAY_COUNT : \"4\""},
      {"C1:INSPECT? \"HORIZ_INTERVAL\"", "HORIZ_INTERVAL     : 1.0e-009"},
      {"C1:INSPECT? \"HORIZ_OFFSET\"", "HORIZ_OFFSET       : -2.0e-009"},
      {"C1:INSPECT? \"VERTICAL_GAIN\"", "name: \"12.5\""},
      {"C1:INSPECT? \"VERTICAL_OFFSET\"", "VERTICAL_OFFSET : 25"},
  };
  auto* table = new AnswerTableTransport("LECROY,WAVESURFER3024,1,1", answers,
                                         {{"C1:WF? DAT1", definiteBlock(signedSamples)}});
  OnTable<LeCroyDsoDevice> device(table);
  ASSERT_TRUE(open(device));
  DsoWaveformSet set;
  ASSERT_TRUE(device.ReadWaveforms(set));
  EXPECT_DOUBLE_EQ(set.scale[0].gain, 12500.0);
  EXPECT_DOUBLE_EQ(set.scale[0].countOffset, 2.0);
  EXPECT_EQ(set.triggerIndex, 2);
  EXPECT_EQ(set.sampleInterval, 1000);
  const uint8_t expected[4] = {128, 138, 118, 128};  // offset binary
  EXPECT_EQ(std::memcmp(set.samples[0], expected, 4), 0);
  EXPECT_EQ(table->sent.last(), "*IDN?");
}

TEST_F(DsoBrandTableTest, GwInstekReadsBigEndianWordsWithOrWithoutHeader) {
  const QByteArray words("\x00\x10\xFF\xFF\x80\x00\x7F\xFF", 8);
  const QByteArray header("\x30\x89\x70\x5F\x00\x00\x00\x00", 8);  // 1 ns
  for (const bool withHeader : {true, false}) {
    QMap<QByteArray, QByteArray> answers = {
        {":CHAN1:SCAL?\r\n", "0.5"}, {":ACQ:RECO?\r\n", "4"},     {":TIM:SCAL?\r\n", "1.0E-9"},
        {":TIM:DEL?\r\n", "0"},      {":CHAN1:OFFSet?\r\n", "0"},
    };
    auto* table =
        new AnswerTableTransport("GW INSTEK,GDS-2104E,1,1", answers,
                                 {{":ACQ1:MEM?\r\n", definiteBlock(withHeader ? header + words : words)}});
    OnTable<GwInstekDsoDevice> device(table);
    ASSERT_TRUE(open(device));
    DsoWaveformSet set;
    ASSERT_TRUE(device.ReadWaveforms(set)) << withHeader;
    EXPECT_EQ(set.byteCounts[0], 8);
    EXPECT_EQ(set.recordBytes, 8);
    int16_t values[4];
    std::memcpy(values, set.samples[0], sizeof values);
    EXPECT_EQ(values[0], 16);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], -32768);
    EXPECT_EQ(values[3], 32767);
    EXPECT_DOUBLE_EQ(set.scale[0].gain, 20.0);  // 0.5 V / 25 counts
    // 10 divisions of 1 ns over 4 points, or the block's own 1 ns.
    EXPECT_EQ(set.sampleInterval, withHeader ? 1000 : 2500);
  }
}

}  // namespace
