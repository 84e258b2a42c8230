#pragma once
// The I2S trigger's part of the trigger record and its 78-byte command
// image, without widgets: the page's control values (I2sTriggerSettings)
// are encoded into a record copy and decoded back, and the analyzer's
// comparison limits are computed here from levels in mV or dB or from bit
// patterns, left-aligned in 32 bits.
#include <QList>
#include <QString>
#include <cstdint>

#include "trigger/record/LaTrigRecord.h"

namespace I2sTriggerLayout {

constexpr int kFullScale = 112;
constexpr int kMethod = 116;
constexpr int kCompare = 117;
constexpr int kPreset = 118;
constexpr int kUnit = 119;
constexpr int kPatternANumber = 120;
constexpr int kPatternBNumber = 128;
constexpr int kPatternAValue = 136;
constexpr int kPatternAMask = 140;
constexpr int kPatternBValue = 144;
constexpr int kPatternBMask = 148;
constexpr int kTimingNs = 152;  // 6 bytes, in I2sTriggerSettings::timing order
constexpr int kStored = 158;
constexpr int kSckChannel = 240;
constexpr int kWsChannel = 244;
constexpr int kSdChannel = 248;
constexpr int kCommand = 252;  // 30 bytes, sent unchanged
constexpr int kCommandLength = 30;
constexpr int kWordLength = 255;
constexpr int kHoldCount = 256;
constexpr int kSetupCount = 257;
constexpr int kPeriodMaxCount = 258;
constexpr int kPeriodMinCount = 259;
constexpr int kHighDutyCount = 260;
constexpr int kLowDutyCount = 261;
constexpr int kEdgeAndChannel = 262;
constexpr int kDuration = 263;
constexpr int kCompareCode = 265;
constexpr int kLimitA = 266;
constexpr int kMaskA = 270;
constexpr int kLimitB = 274;
constexpr int kMaskB = 278;

constexpr int kImageLength = 78;
constexpr int kImageCommand = 48;
// Bytes 0 to 111 (header, sample rate, state buttons) are the capture's.
constexpr int kOwnBegin = 112;

static_assert(kCommand + kCommandLength == kMaskB + 4, "mask B ends the command block");
static_assert(kImageCommand + kCommandLength == kImageLength, "the command block ends the image");

}  // namespace I2sTriggerLayout

// The page's control values, as texts and indexes.
struct I2sTriggerSettings {
  enum Method { DataMatch, RisingEdge, FallingEdge, Glitch, Mute, Clip, TimingViolation };
  enum Channel { Both, Left, Right };
  enum Unit { Value, Voltage, Decibel };
  enum Preset { Master, Slave, Custom };
  // timing[] order: SCK period min, SCK period max, SCK low duty min, SCK
  // high duty min, setup time, hold time (the order of record 152..157).
  static constexpr int kTimingCount = 6;
  static constexpr int kMaxCustomNs = 255;

  int sck = 0;
  int ws = 1;
  int sd = 2;
  QString dataBits = "8";
  int method = DataMatch;
  int compare = 0;
  int channel = Both;
  QString fullScale = "2000";
  int unit = Value;
  QString patternA = "00h";
  QString patternB = "00h";
  QString duration = "1";
  int preset = Master;
  QString timing[kTimingCount] = {"360", "440", "160", "160", "0", "100"};

  // The nanoseconds a preset shows, in timing[] order.
  static QList<int> PresetNs(int preset);
  // A custom time text the record can hold (0 to 255 ns).
  static bool IsCustomTimeText(const QString& text);
};

namespace I2sTriggerRecord {

// Encodes the settings into the record copy (all of it but the sample
// rate is rewritten).
void Encode(const I2sTriggerSettings& settings, LaTrigRecord* record);
// The settings a record holds (for a record without I2S settings, what its
// zero bytes read as).
I2sTriggerSettings Decode(const LaTrigRecord& record);
// The 78-byte image of a record.
QByteArray BuildImage(const LaTrigRecord& record);
QList<int> UsedChannels(const LaTrigRecord& record);
// Record bytes 112 to 2287 into the target; its bytes 0 to 111 stay.
void CopyOwnBytes(const LaTrigRecord& from, LaTrigRecord* to);
// A record set up from a protocol module's channels (SCK, WS, SD).
void InitFromDecoder(LaTrigRecord* record, const uint16_t* channels);

// The conversions, for tests: w = word length in bits.
int64_t VoltageCode(double mv, double fullScaleMv, int w);
int64_t DecibelCode(double db, int w);
// Count of 5 ns steps for a time in ns: (t + 4) / 5 - 1, a time of 0 giving
// 255 (the byte of -1) and larger counts held at 255.
uint8_t TimeCount(int64_t ns);

}  // namespace I2sTriggerRecord
