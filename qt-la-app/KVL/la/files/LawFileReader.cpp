// The LAW file image is read through bounded accessors: every offset,
// length and count comes from the file and is checked against it before
// use. A file that breaks the format is refused as a bad header.
#include "la/files/LawFileReader.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "la/files/LawImage.h"
#include "la/files/LawInflate.h"
#include "la/files/LawRunDecoder.h"
#include "la/files/LawSettingsBlock.h"

namespace {

constexpr int kMaxLabelChannels = 256;
constexpr int kAnalogChannels = 12;
constexpr int kLabelRecordBytes = 100;
constexpr int kParamRecordBytes = 116;
constexpr qint64 kHeaderBytes = 64;
constexpr qint64 kAnalogHeaderEnd = 676;
constexpr qint64 kSettingsBytesRead = 320;
constexpr qint32 kAnalogChannelBase = 4096;
constexpr qint64 kPsPerSecond = 1000000000000LL;

// Version texts and the version bit each maps to.
struct LawVersion {
  const char* text;
  int bit;
};
constexpr std::array<LawVersion, 7> kVersions{{
    {"Telvo Technology Inc.  LAW 2.00", 2},
    {"Telvo Technology Inc.  LAW 2.01", 4},
    {"Telvo Technology Inc.  LAW 2.02", 8},
    {"Telvo Technology Inc.  LAW 2.03", 16},
    {"Telvo Technology Inc.  LAW 3.00", 32},
    {"Telvo Technology Inc.  LAW 3.01", 64},
    {"Telvo Technology Inc.  LAW 3.02", 128},
}};
constexpr int kVersion203 = 16;
constexpr int kVersion300 = 32;
constexpr int kVersion302 = 128;

// Volts per division by index, the palette of the old colour indexes.
constexpr std::array<qint64, 12> kVoltsPerDivision{10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2};
constexpr std::array<qint32, 16> kPalette{15, 14, 12, 9, 3, 8, 10, 1, 11, 6, 5, 13, 2, 7, 4, 0};

bool StartsWithNoCase(const QByteArray& text, const char* prefix) {
  return text.left(int(std::strlen(prefix))).toUpper() == QByteArray(prefix);
}

qint32 ClampToI32(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<qint32>::max();
  if (v <= -2147483648.0) return std::numeric_limits<qint32>::min();
  return qint32(v);
}

quint64 ClampToU64(double v) {
  if (!std::isfinite(v) || v <= 0) return 0;
  if (v >= 18446744073709551615.0) return std::numeric_limits<quint64>::max();
  return quint64(v);
}

qint64 WrappingMul(qint64 a, qint64 b) { return qint64(quint64(a) * quint64(b)); }

}  // namespace

LawFileReader::LawFileReader(const QByteArray& image, int defaultLabelHeight, int screenWidth)
    : image_(image),
      file(image_),
      labels(kMaxLabels),
      configs(size_t(kMaxLabels) * kConfigBytes),
      defaultLabelHeight_(defaultLabelHeight),
      screenWidth_(screenWidth) {
  probe.fill(1);
}

LawFileReader::~LawFileReader() {
  for (CHINFO& c : labels) c.FreeChannels();
}

qint32 LawFileReader::ReadView(const LawSettingsBlock& block) {
  const qint64 P = qint64(kPsPerSecond / rate);
  static constexpr int kCursorFields[6] = {52, 60, 96, 104, 112, 68};
  static constexpr int kCursorIndexes[6] = {0, 1, 2, 3, 4, 19};
  cursors.fill(0);
  for (int k = 0; k < 6; ++k) {
    cursors[size_t(kCursorIndexes[k])] = 1;
    qToLittleEndian<qint64>(WrappingMul(block.I64(kCursorFields[k]), P),
                            &cursors[size_t(32 + 8 * kCursorIndexes[k])]);
  }
  viewStart = WrappingMul(block.I64(88), P);
  if (versionBit >= kVersion300)
    triggerTime = qint64(ClampToU64(double(kPsPerSecond) / double(rate) * double(file.I64(532))));
  else
    triggerTime = WrappingMul(block.I64(68), P);

  // Time per division: the first 1-2-5 step above L, across the screen's
  // width less the label column, 100 pixels a division.
  const int shiftA = block.I32(28), shiftB = block.I32(24);
  viewSpan = 50;
  scaleIndex = 5;
  if (shiftA >= 0 && shiftA < 40 && shiftB >= 0 && shiftB < 63) {
    const qint64 L = 4 * ((qint64(250000) << shiftA) >> shiftB);
    static constexpr qint64 kMantissa[3] = {1, 2, 5};
    qint64 decade = 1;
    for (int i = 0; i < 51; ++i) {
      const qint64 step = kMantissa[i % 3] * decade;
      if (step > L) {
        const qint64 span = qint64((screenWidth_ - 300) / 100.0 * double(step));
        if (span > 0) {
          viewSpan = span;
          scaleIndex = i;
        }
        break;
      }
      if (i % 3 == 2) decade *= 10;
    }
  }
  return kWritten;
}

qint32 LawFileReader::ReadLabels(qint64 tableOffset, qint64 paramOffset) {
  const int defaultHeight = defaultLabelHeight_;
  std::vector<qint32> channels;
  bool analogSeen = false;
  int q = 0;
  for (qint64 k = 0;; ++k) {
    const qint64 r = tableOffset + k * kLabelRecordBytes;
    if (!file.Has(r, kLabelRecordBytes)) return kBadHeader;
    const qint32 group = file.I32(r + 84);
    if (group == 0) break;
    if (q >= kMaxLabels) return kBadHeader;
    CHINFO& label = labels[size_t(q)];
    uchar* cfg = Config(q);
    const qint32 channel = file.I32(r + 0);
    const qint32 flags = file.I32(r + 88);
    qint32 colour = file.I32(r + 76);
    if (colour < 0 || colour > 15) colour = 14;
    const QByteArray type(reinterpret_cast<const char*>(file.At(r + 44)),
                          int(strnlen(reinterpret_cast<const char*>(file.At(r + 44)), 16)));
    bool decoderBound = false;
    if (!type.isEmpty()) {
      if (StartsWithNoCase(type, "DSO")) {
        analogSeen = true;
        const int volts = (flags >> 16) & 15;
        if (channel < 0 || channel >= kAnalogChannels || volts >= int(kVoltsPerDivision.size()))
          return kBadHeader;
        probe[size_t(channel)] = (flags & (1 << 22)) ? 10 : 1;
        label.analogScale = kVoltsPerDivision[size_t(volts)] * probe[size_t(channel)] * 1000;
        label.analogOffset = ClampToI32(double(file.I32(r + 60)) * -2.5);
      } else if (!StartsWithNoCase(type, "LA")) {
        decoderBound = true;
        for (int i = 0; i < 3; ++i) qToLittleEndian<qint32>(file.I32(r + 60 + 4 * i), cfg + 1688 + 4 * i);
        if (versionBit == kVersion302) {
          const qint64 p = paramOffset + k * kParamRecordBytes;
          if (!file.Has(p, kParamRecordBytes)) return kBadHeader;
          std::memcpy(cfg + 1700, file.At(p), kParamRecordBytes);
        }
        qToLittleEndian<qint16>(file.I16(r + 90), cfg + 404);
        qToLittleEndian<qint32>(qint32(file.U16(r + 74)), cfg + 156);
        std::memset(label.decoderName, 0, sizeof label.decoderName);
        QByteArray name = type;
        if (name.endsWith(' ')) name.chop(1);
        std::memcpy(label.decoderName, name.constData(), size_t(qMin(name.size(), 15)));
      }
    }
    std::memset(label.name, 0, sizeof label.name);
    std::memcpy(label.name, file.At(r + 12), 32);
    if (flags & (1 << 13)) label.flags |= CHINFO::kFlagExpanded;
    const qint16 height = file.I16(r + 94);
    label.height = height != 0 ? height : defaultHeight;
    label.colour = kPalette[size_t(colour)];

    const bool logicChannelOk = channel >= 0 && channel < kAnalogChannelBase;
    if (group == 1) {
      if (!logicChannelOk) return kBadHeader;
      qint32 c = channel;
      if (decoderBound) {
        label.type = CHINFO::kProtocol;
        qToLittleEndian<qint32>(channel, cfg + 408);
      } else if (analogSeen) {
        if (channel >= kAnalogChannels) return kBadHeader;
        label.type = CHINFO::kDso;
        c = channel + kAnalogChannelBase;
      } else {
        label.type = CHINFO::kChannel;
      }
      label.SetChannels(&c, 1);
      ++q;
      channels.clear();
    } else {
      if (!logicChannelOk || int(channels.size()) >= kMaxLabelChannels) return kBadHeader;
      channels.push_back(channel);
      if (group == 9999) {
        const int n = int(channels.size());
        if (decoderBound) {
          label.type = CHINFO::kProtocol;
          for (int i = 0; i < n; ++i) qToLittleEndian<qint32>(channels[size_t(i)], cfg + 408 + 4 * i);
          qToLittleEndian<qint32>(n, cfg + 160);
        } else {
          label.type = CHINFO::kBus;
          std::reverse(channels.begin(), channels.end());
          label.radix = file.I32(r + 8);
        }
        label.SetChannels(channels.data(), n);
        ++q;
        channels.clear();
      }
    }
  }
  // An analog label's channel map stays empty: it is no decoder.
  labelCount = q;
  return kWritten;
}

qint32 LawFileReader::ReadAnalog() {
  const qint32 inflatedSize = file.I32(328);
  if (inflatedSize == 0) return kWritten;
  const qint64 offset = file.U32(324);
  const qint32 stored = file.I32(332);
  if (stored <= 0 || !file.Has(offset, stored) || inflatedSize < 0) return kBadHeader;
  const char* block = reinterpret_cast<const char*>(file.At(offset));
  QByteArray data;
  if (LawInflate::IsChunked(block, stored)) {
    if (!LawInflate::Chunked(block, stored, &data)) return kBadHeader;
  } else {
    if (inflatedSize > LawInflate::MaxInflatedSize(stored)) return kBadHeader;
    data = LawInflate::Exact(block, stored, inflatedSize);
  }
  if (data.isEmpty()) return kWritten;

  const qint32 count = file.I32(392);
  if (count < 0 || count > kAnalogChannels) return kBadHeader;
  const quint32 mode = file.U32(128) & 15;
  const qint32 format = file.I32(416);
  int kind = 1, bytes = 2;
  qint64 scale = 1;
  if (mode == 0) {
    kind = 9, bytes = 8, scale = 1000;
  } else if (mode == 1) {
    bytes = 1;
    switch (format) {
      case 0:
      case 6:
        kind = 4;
        break;
      case 1:
        kind = 1, bytes = 2;
        break;
      case 2:
        kind = 8;
        break;
      case 3:
        kind = 2;
        break;
      case 5:
        kind = 6;
        break;
      case 7:
        kind = 7;
        break;
      default:
        kind = 0;
        break;
    }
  }
  const qint64 analogRate = file.I64(476);
  const qint32 samples = file.I32(420);
  if (count > 0 && (analogRate <= 0 || samples < 0)) return kBadHeader;
  const quint32 carrying = file.U32(504);
  const double trigger = file.F64(484);
  for (int i = 0; i < count; ++i) {
    AnalogChannelRecord rec;
    rec.kind = kind;
    rec.psPerSample = kPsPerSecond / analogRate;
    qint64 n = 0;
    if (carrying & (1u << i)) {
      n = samples;
      const qint64 from = qint64(i) * n * bytes, length = n * bytes;
      if (from > data.size() || length > data.size() - from) return kBadHeader;
      rec.data = data.mid(int(from), int(length));
    }
    if (kind == 1 || kind == 9)
      rec.triggerOffset = ClampToI32(double(n) * trigger / 100);
    else
      rec.triggerOffset = rec.psPerSample > 0 ? ClampToI32(trigger * -1e12 / double(rec.psPerSample)) : 0;
    rec.dataBytes = n * bytes;
    std::memcpy(&rec.valueA, file.At(132 + 8 * i), 8);
    rec.valueB = file.F64(228 + 8 * i) / 1000 / double(scale);
    rec.valueC = file.F64(580 + 8 * i) / 1000 / double(scale);
    rec.attenuation = probe[size_t(i)];
    analog.push_back(rec);
  }
  return kWritten;
}

qint32 LawFileReader::DecodeWaveform(const LawSettingsBlock& block, qint64 offset, qint64 inflatedSize) {
  if (!file.Has(offset, 4)) return kBadHeader;
  const qint32 compressed = file.I32(offset);
  if (compressed > 0 && !file.Has(offset + 4, compressed)) return kBadHeader;
  if (compressed > 0 && inflatedSize > LawInflate::MaxInflatedSize(compressed)) return kBadHeader;
  const QByteArray data =
      compressed > 0
          ? LawInflate::Exact(reinterpret_cast<const char*>(file.At(offset + 4)), compressed, inflatedSize)
          : QByteArray();
  store.Create();
  if (data.isEmpty()) return kNoSamples;
  store.SetSampleBits(64);
  LawRunDecoder decoder(&store, kPsPerSecond / rate);
  const auto* p = reinterpret_cast<const uchar*>(data.constData());
  switch (block.I32(128)) {
    case 0:
      decoder.DecodePackedSamples(p, data.size(), block.I32(136), block.I32(140));
      break;
    case 2:
      decoder.DecodeRuns36(p, data.size());
      break;
    case 3:
      decoder.DecodeRuns8(p, data.size());
      break;
    case 4:
      decoder.DecodeRuns32(p, data.size());
      break;
    case 5:
      decoder.DecodePairedRuns16(p, data.size());
      break;
    default:
      return kUnsupported;
  }
  return kWritten;
}

qint32 LawFileReader::Read() {
  if (file.size() < 32) return kBadHeader;
  for (const LawVersion& v : kVersions)
    if (std::memcmp(file.At(0), v.text, std::strlen(v.text) + 1) == 0) versionBit = v.bit;
  if (versionBit == 0) return kBadHeader;
  if (file.size() < (versionBit >= kVersion203 ? kAnalogHeaderEnd : kHeaderBytes)) return kBadHeader;

  const qint64 settingsOffset = file.I32(40);
  const qint32 settingsSize = file.I32(44);
  const qint32 standardSize = versionBit == 2 ? 23904 : 67792;
  if (settingsSize == standardSize && file.I32(32) > 514) return kBadHeader;
  if (!file.Has(settingsOffset, kSettingsBytesRead)) return kBadHeader;
  LawSettingsBlock block(file.At(settingsOffset), versionBit >= kVersion300);

  rate = quint64(file.U32(settingsOffset + 316)) << 32 | file.U32(settingsOffset + 296);
  if (rate == 0) return kBadHeader;
  // Only storage mode 2 with a known encoding holds samples this reader knows.
  const qint32 encoding = block.I32(128);
  if (block.I32(120) != 2 || !(encoding == 0 || (encoding >= 2 && encoding <= 5))) return kUnsupported;

  qint32 rc = ReadView(block);
  const qint64 tableOffset = file.I32(48);
  if (rc == 0) rc = ReadLabels(tableOffset, tableOffset + file.I32(52));
  if (rc == 0 && versionBit >= kVersion203) rc = ReadAnalog();
  if (rc != 0) return rc;

  if (block.I32(132) == 0 || block.I32(136) == 0 || block.I32(140) == 0) {
    const qint32 w = (file.At(settingsOffset + 272)[0] & 1) ? 32 : 64;
    for (int o : {132, 136, 140}) block.PutI32(o, w);
  }
  if (encoding == 0) {
    const qint32 dataWidth = block.I32(136), sampleWidth = block.I32(140);
    if (sampleWidth < 1 || sampleWidth > 64 || dataWidth < sampleWidth || dataWidth > 64) return kBadHeader;
  }
  rc = DecodeWaveform(block, file.I32(56), file.I32(60));
  if (rc != 0) return rc;

  return kWritten;
}
