#include "trigger/i2s/I2sTriggerRecord.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/ValueParse.h"
#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/pattern/PatternField.h"

using namespace I2sTriggerLayout;

namespace {

constexpr uint8_t kMasterCounts[6] = {71, 87, 31, 31, 255, 19};
constexpr uint8_t kSlaveCounts[6] = {71, 87, 31, 31, 11, 255};
// Compare index ("=", "!=", ">=", "<=", "In Range", "Not In Range") to code.
constexpr uint8_t kCompareCodes[6] = {0, 1, 3, 2, 4, 5};

double NumberOf(const QString& text) { return ParseLeadingNumber(text.toLatin1()); }

// The leading number of a text as an integer, held to the range of int64.
int64_t IntegerOf(const QString& text) {
  const double v = std::trunc(NumberOf(text));
  if (!(v == v)) return 0;
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  return int64_t(v);
}

int64_t Saturate32(double v) {
  if (!(v == v)) return 0;
  return int64_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

uint64_t DoubleBits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

double DoubleOf(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

QList<int> I2sTriggerSettings::PresetNs(int preset) {
  if (preset == Slave) return {360, 440, 160, 160, 60, 0};
  return {360, 440, 160, 160, 0, 100};
}

bool I2sTriggerSettings::IsCustomTimeText(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= 0 && v <= kMaxCustomNs;
}

namespace I2sTriggerRecord {

int64_t VoltageCode(double mv, double fullScaleMv, int w) {
  const double f = std::ldexp(1.0, w - 1) - 1;
  const double fs = fullScaleMv == 0 ? 2000 : fullScaleMv;
  return Saturate32(std::trunc(mv / fs * f));
}

int64_t DecibelCode(double db, int w) {
  if (db == 0) return 0;
  const double f = std::ldexp(1.0, w - 1) - 1;
  double v = f * std::pow(10.0, -std::fabs(db) / 20);
  if (!(v < f)) v = f;
  return Saturate32(std::trunc(v));
}

uint8_t TimeCount(int64_t ns) {
  if (ns < 0) ns = 0;
  const int64_t count = (std::min<int64_t>(ns, 1 << 20) + 4) / 5 - 1;
  return count < 0 || count > 255 ? uint8_t(255) : uint8_t(count);
}

void Encode(const I2sTriggerSettings& s, LaTrigRecord* record) {
  if (!record) return;
  uint8_t* r = record->bytes;
  const uint64_t rate = record->sampleRate();
  record->Clear();
  record->setSampleRate(rate);
  LeBytes::Put32(r + kSckChannel, uint32_t(s.sck));
  LeBytes::Put32(r + kWsChannel, uint32_t(s.ws));
  LeBytes::Put32(r + kSdChannel, uint32_t(s.sd));
  r[kWordLength] = uint8_t((IntegerOf(s.dataBits) - 1) & 0x1F);
  const int w = r[kWordLength] + 1;
  const int shift = 32 - w;
  r[kMethod] = uint8_t(s.method);
  r[kCompare] = uint8_t(s.compare);
  r[kStored] = 1;
  r[kEdgeAndChannel] = s.channel == I2sTriggerSettings::Left   ? 0x00
                       : s.channel == I2sTriggerSettings::Both ? 0x20
                                                               : 0x30;
  const uint32_t fullScale = s.fullScale.isEmpty() ? 2000u : uint32_t(IntegerOf(s.fullScale));
  LeBytes::Put32(r + kFullScale, fullScale);
  const double a = NumberOf(s.patternA);
  const double b = NumberOf(s.patternB);
  LeBytes::Put64(r + kPatternANumber, DoubleBits(a));
  LeBytes::Put64(r + kPatternBNumber, DoubleBits(b));

  // The limits as signed numbers; left-aligned below in unsigned
  // arithmetic, so that a negative limit is never shifted.
  int64_t limitA = 0;
  int64_t limitB = 0;
  uint32_t maskA = 0;
  uint32_t maskB = 0;
  const uint32_t below = shift >= 32 ? 0xFFFFFFFFu : uint32_t((uint64_t(1) << shift) - 1);
  const bool edge = s.method >= I2sTriggerSettings::RisingEdge && s.method <= I2sTriggerSettings::Glitch;
  const bool level = s.method == I2sTriggerSettings::Mute || s.method == I2sTriggerSettings::Clip;
  auto leftAligned = [shift](int64_t v) { return uint32_t(uint64_t(v) << shift); };
  r[kUnit] = uint8_t(s.unit);
  if (s.unit == I2sTriggerSettings::Decibel) {
    const int64_t c = DecibelCode(a, w);
    limitA = edge ? c : -std::llabs(c);
    limitB = edge ? c : std::llabs(c);
    maskA = maskB = below;
  } else if (s.unit == I2sTriggerSettings::Voltage) {
    const double fs = double(fullScale);
    const int64_t c = VoltageCode(a, fs, w);
    if (edge) {
      limitA = limitB = c;
    } else if (level) {
      limitA = -std::llabs(c);
      limitB = std::llabs(c);
    } else {
      limitA = c;
      limitB = VoltageCode(b, fs, w);
    }
    maskA = maskB = below;
  } else {
    const PatternField pa = PatternField::FromText(s.patternA, w);
    const PatternField pb = PatternField::FromText(s.patternB, w);
    LeBytes::Put32(r + kPatternAValue, pa.value);
    LeBytes::Put32(r + kPatternAMask, pa.mask);
    LeBytes::Put32(r + kPatternBValue, pb.value);
    LeBytes::Put32(r + kPatternBMask, pb.mask);
    limitA = pa.value;
    limitB = pb.value;
    maskA = uint32_t(uint64_t(pa.mask) << shift);
    maskB = uint32_t(uint64_t(pb.mask) << shift);
    if (level) {
      // The pattern read as a signed sample; the most negative one has no
      // positive partner and is taken one step in.
      const int64_t top = int64_t(1) << (w - 1);
      int64_t t = int64_t(pa.value & uint32_t((uint64_t(1) << w) - 1));
      if (t >= top) t -= 2 * top;
      if (t == -top) t = -(top - 1);
      limitA = -std::llabs(t);
      limitB = std::llabs(t);
    }
  }
  uint32_t sentA = leftAligned(limitA);
  uint32_t sentB = leftAligned(limitB);

  const uint8_t code = s.method == I2sTriggerSettings::Mute   ? 4
                       : s.method == I2sTriggerSettings::Clip ? 5
                                                              : kCompareCodes[std::clamp(s.compare, 0, 5)];
  r[kCompareCode] = code;
  const int64_t n = IntegerOf(s.duration);
  LeBytes::Put16(r + kDuration, n >= 1 && n <= 65536 ? uint16_t(n - 1) : uint16_t(0));
  if (s.method == I2sTriggerSettings::TimingViolation) {
    r[kCommand] = 0x20;
  } else {
    r[kCommand] = 0x80;
    if (edge) r[kEdgeAndChannel] = uint8_t(r[kEdgeAndChannel] | s.method);
  }

  if (s.preset == I2sTriggerSettings::Master || s.preset == I2sTriggerSettings::Slave) {
    const uint8_t* counts = s.preset == I2sTriggerSettings::Master ? kMasterCounts : kSlaveCounts;
    r[kPreset] = uint8_t(s.preset);
    std::memcpy(r + kTimingNs, counts, 6);
    r[kPeriodMinCount] = counts[0];
    r[kPeriodMaxCount] = counts[1];
    r[kLowDutyCount] = counts[2];
    r[kHighDutyCount] = counts[3];
    r[kSetupCount] = counts[4];
    r[kHoldCount] = counts[5];
  } else {
    r[kPreset] = I2sTriggerSettings::Custom;
    // The record holds a byte per time: the page takes 0 to 255 ns only,
    // and a text beyond that is held at the byte's range.
    int64_t ns[6];
    for (int k = 0; k < 6; ++k) {
      ns[k] = std::clamp<int64_t>(IntegerOf(s.timing[k]), 0, I2sTriggerSettings::kMaxCustomNs);
      r[kTimingNs + k] = uint8_t(ns[k]);
    }
    r[kPeriodMinCount] = TimeCount(ns[0]);
    r[kPeriodMaxCount] = TimeCount(ns[1]);
    r[kLowDutyCount] = TimeCount(ns[2]);
    r[kHighDutyCount] = TimeCount(ns[3]);
    r[kSetupCount] = TimeCount(ns[4]);
    r[kHoldCount] = TimeCount(ns[5]);
  }

  if (s.method == I2sTriggerSettings::DataMatch) {
    if (code < 4) {
      sentB = sentA;
      maskB = maskA;
    } else if (int32_t(sentA) > int32_t(sentB)) {
      std::swap(sentA, sentB);
      std::swap(maskA, maskB);
    }
  }
  LeBytes::Put32(r + kLimitA, sentA);
  LeBytes::Put32(r + kMaskA, maskA);
  LeBytes::Put32(r + kLimitB, sentB);
  LeBytes::Put32(r + kMaskB, maskB);
}

I2sTriggerSettings Decode(const LaTrigRecord& record) {
  const uint8_t* r = record.bytes;
  I2sTriggerSettings s;
  s.sck = int32_t(LeBytes::Get32(r + kSckChannel));
  s.ws = int32_t(LeBytes::Get32(r + kWsChannel));
  s.sd = int32_t(LeBytes::Get32(r + kSdChannel));
  const int w = (r[kWordLength] & 0x1F) + 1;
  s.dataBits = QString::number(w);
  s.method = r[kMethod];
  s.compare = r[kCompare];
  const int ch = (r[kEdgeAndChannel] >> 4) & 3;
  s.channel = ch == 0   ? I2sTriggerSettings::Left
              : ch == 2 ? I2sTriggerSettings::Both
                        : I2sTriggerSettings::Right;
  s.fullScale = QString::number(LeBytes::Get32(r + kFullScale));
  if (r[kUnit] == 1 || r[kUnit] == 2) {
    s.unit = r[kUnit];
    s.patternA = QString::number(DoubleOf(LeBytes::Get64(r + kPatternANumber)), 'g', 6);
    s.patternB = QString::number(DoubleOf(LeBytes::Get64(r + kPatternBNumber)), 'g', 6);
  } else {
    s.unit = I2sTriggerSettings::Value;
    s.patternA =
        PatternField::ToText(LeBytes::Get32(r + kPatternAValue), LeBytes::Get32(r + kPatternAMask), w);
    s.patternB =
        PatternField::ToText(LeBytes::Get32(r + kPatternBValue), LeBytes::Get32(r + kPatternBMask), w);
  }
  s.duration = QString::number(LeBytes::Get16(r + kDuration) + 1);
  s.preset = r[kPreset] <= I2sTriggerSettings::Custom ? r[kPreset] : int(I2sTriggerSettings::Custom);
  if (s.preset == I2sTriggerSettings::Custom) {
    for (int k = 0; k < 6; ++k) s.timing[k] = QString::number(r[kTimingNs + k]);
  } else {
    const QList<int> ns = I2sTriggerSettings::PresetNs(s.preset);
    for (int k = 0; k < 6; ++k) s.timing[k] = QString::number(ns[k]);
  }
  return s;
}

QByteArray BuildImage(const LaTrigRecord& record) {
  QByteArray image(kImageLength, '\0');
  const QList<int> channels = UsedChannels(record);
  for (int k = 0; k < 3; ++k) {
    const int hw = MapTrigHwChannel(channels[k], false, false);
    image[TrigCmdBlob::kChannelBytesOffset + k] = char(hw < 0 || hw > 255 ? TrigCmdBlob::kNotConnected : hw);
  }
  std::memcpy(image.data() + kImageCommand, record.bytes + kCommand, kCommandLength);
  return image;
}

QList<int> UsedChannels(const LaTrigRecord& record) {
  return {int32_t(LeBytes::Get32(record.bytes + kSckChannel)),
          int32_t(LeBytes::Get32(record.bytes + kWsChannel)),
          int32_t(LeBytes::Get32(record.bytes + kSdChannel))};
}

void CopyOwnBytes(const LaTrigRecord& from, LaTrigRecord* to) {
  if (!to || to == &from) return;
  std::memcpy(to->bytes + kOwnBegin, from.bytes + kOwnBegin, size_t(LaTrigRecord::kSize - kOwnBegin));
}

void InitFromDecoder(LaTrigRecord* record, const uint16_t* channels) {
  if (!record) return;
  uint8_t* r = record->bytes;
  LeBytes::Put32(r + kSckChannel, channels ? channels[0] : 0u);
  LeBytes::Put32(r + kWsChannel, channels ? channels[1] : 1u);
  LeBytes::Put32(r + kSdChannel, channels ? channels[2] : 2u);
  r[kCommand] |= 0x40;
  r[kStored] = 1;
}

}  // namespace I2sTriggerRecord
