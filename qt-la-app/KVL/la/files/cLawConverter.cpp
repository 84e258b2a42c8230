// The LAW file image is read through bounded accessors: every offset,
// length and count comes from the file and is checked against it before
// use. A file that breaks the format is refused as a bad header (code 4).
#include "la/files/cLawConverter.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "core/EnvSettings.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/ConvertedPageWriter.h"
#include "la/files/LawInflate.h"
#include "la/files/LawRunDecoder.h"
#include "la/waveform/CHINFO.h"

namespace {

constexpr int kMaxLabels = 250;
constexpr int kMaxLabelChannels = 256;
constexpr int kAnalogChannels = 12;
constexpr int kLabelRecordBytes = 100;
constexpr int kParamRecordBytes = 116;
constexpr int kBlockBytes = 272;
constexpr int kConfigBytes = ImportPageWriteJob::kDecoderConfigBytes;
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

class Image {
 public:
  explicit Image(const QByteArray& bytes)
      : p_(reinterpret_cast<const uchar*>(bytes.constData())), n_(bytes.size()) {}
  qint64 size() const { return n_; }
  bool Has(qint64 offset, qint64 length) const {
    return offset >= 0 && length >= 0 && offset <= n_ && length <= n_ - offset;
  }
  const uchar* At(qint64 offset) const { return p_ + offset; }
  qint32 I32(qint64 o) const { return qFromLittleEndian<qint32>(p_ + o); }
  quint32 U32(qint64 o) const { return qFromLittleEndian<quint32>(p_ + o); }
  qint64 I64(qint64 o) const { return qFromLittleEndian<qint64>(p_ + o); }
  quint16 U16(qint64 o) const { return qFromLittleEndian<quint16>(p_ + o); }
  qint16 I16(qint64 o) const { return qFromLittleEndian<qint16>(p_ + o); }
  double F64(qint64 o) const {
    double v;
    std::memcpy(&v, p_ + o, 8);
    return v;
  }

 private:
  const uchar* p_;
  qint64 n_;
};

// The 272-byte settings block in its version 3 layout.
class SettingsBlock {
 public:
  SettingsBlock(const uchar* source, bool version3) {
    if (version3) {
      std::memcpy(b_.data(), source, kBlockBytes);
      return;
    }
    static constexpr int kSame[] = {0,  8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  76,
                                    80, 120, 124, 128, 132, 136, 140, 144, 148, 152, 164, 168, 236};
    for (int o : kSame) std::memcpy(&b_[size_t(o)], source + o, 4);
    for (int o : {52, 60, 68}) PutI64(o, qFromLittleEndian<qint32>(source + o));
    const int moves[4][2] = {{16, 88}, {100, 96}, {108, 104}, {116, 112}};
    for (const auto& m : moves) PutI64(m[1], qFromLittleEndian<qint32>(source + m[0]));
  }
  qint32 I32(int o) const { return qFromLittleEndian<qint32>(&b_[size_t(o)]); }
  qint64 I64(int o) const { return qFromLittleEndian<qint64>(&b_[size_t(o)]); }
  void PutI32(int o, qint32 v) { qToLittleEndian(v, &b_[size_t(o)]); }

 private:
  void PutI64(int o, qint64 v) { qToLittleEndian(v, &b_[size_t(o)]); }
  std::array<uchar, kBlockBytes> b_{};
};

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

int DefaultLabelHeight() {
  bool ok = false;
  const int h = GetEnvSetting(0).toInt(&ok);
  return ok && h >= 10 && h <= 500 ? h : 45;
}

int AvailableScreenWidth() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
  return screen ? screen->availableGeometry().width() : 1920;
}

// The working data of one conversion, freed at its end.
struct Conversion {
  explicit Conversion(const QByteArray& bytes) : file(bytes) {}
  ~Conversion() {
    for (CHINFO& c : labels) c.FreeChannels();
  }

  Image file;
  int versionBit = 0;
  quint64 rate = 0;
  std::vector<CHINFO> labels = std::vector<CHINFO>(kMaxLabels);
  std::vector<uchar> configs = std::vector<uchar>(size_t(kMaxLabels) * kConfigBytes);
  std::array<uchar, ImportPageWriteJob::kCursorBlockBytes> cursors{};
  std::array<qint32, kAnalogChannels> probe{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
  int labelCount = 0;
  qint64 viewStart = 0, viewSpan = 50, triggerTime = 0;
  qint32 scaleIndex = 5;
  std::vector<AnalogChannelRecord> analog;
  WfmDataStore store;

  uchar* Config(int q) { return configs.data() + size_t(q) * kConfigBytes; }
  qint32 Run(const QByteArray& image, QIODevice* target);
  qint32 ReadView(const SettingsBlock& block);
  qint32 ReadLabels(qint64 tableOffset, qint64 paramOffset);
  qint32 ReadAnalog();
  qint32 DecodeWaveform(const SettingsBlock& block, qint64 offset, qint64 inflatedSize);
};

qint32 Conversion::ReadView(const SettingsBlock& block) {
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
        const qint64 span = qint64((AvailableScreenWidth() - 300) / 100.0 * double(step));
        if (span > 0) {
          viewSpan = span;
          scaleIndex = i;
        }
        break;
      }
      if (i % 3 == 2) decade *= 10;
    }
  }
  return cLawConverter::kWritten;
}

qint32 Conversion::ReadLabels(qint64 tableOffset, qint64 paramOffset) {
  const int defaultHeight = DefaultLabelHeight();
  std::vector<qint32> channels;
  bool analogSeen = false;
  int q = 0;
  for (qint64 k = 0;; ++k) {
    const qint64 r = tableOffset + k * kLabelRecordBytes;
    if (!file.Has(r, kLabelRecordBytes)) return cLawConverter::kBadHeader;
    const qint32 group = file.I32(r + 84);
    if (group == 0) break;
    if (q >= kMaxLabels) return cLawConverter::kBadHeader;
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
          return cLawConverter::kBadHeader;
        probe[size_t(channel)] = (flags & (1 << 22)) ? 10 : 1;
        label.analogScale = kVoltsPerDivision[size_t(volts)] * probe[size_t(channel)] * 1000;
        label.analogOffset = ClampToI32(double(file.I32(r + 60)) * -2.5);
      } else if (!StartsWithNoCase(type, "LA")) {
        decoderBound = true;
        for (int i = 0; i < 3; ++i) qToLittleEndian<qint32>(file.I32(r + 60 + 4 * i), cfg + 1688 + 4 * i);
        if (versionBit == kVersion302) {
          const qint64 p = paramOffset + k * kParamRecordBytes;
          if (!file.Has(p, kParamRecordBytes)) return cLawConverter::kBadHeader;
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
      if (!logicChannelOk) return cLawConverter::kBadHeader;
      qint32 c = channel;
      if (decoderBound) {
        label.type = CHINFO::kProtocol;
        qToLittleEndian<qint32>(channel, cfg + 408);
      } else if (analogSeen) {
        if (channel >= kAnalogChannels) return cLawConverter::kBadHeader;
        label.type = CHINFO::kDso;
        c = channel + kAnalogChannelBase;
      } else {
        label.type = CHINFO::kChannel;
      }
      label.SetChannels(&c, 1);
      ++q;
      channels.clear();
    } else {
      if (!logicChannelOk || int(channels.size()) >= kMaxLabelChannels) return cLawConverter::kBadHeader;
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
  return cLawConverter::kWritten;
}

qint32 Conversion::ReadAnalog() {
  const qint32 inflatedSize = file.I32(328);
  if (inflatedSize == 0) return cLawConverter::kWritten;
  const qint64 offset = file.U32(324);
  const qint32 stored = file.I32(332);
  if (stored <= 0 || !file.Has(offset, stored) || inflatedSize < 0) return cLawConverter::kBadHeader;
  const char* block = reinterpret_cast<const char*>(file.At(offset));
  QByteArray data;
  if (LawInflate::IsChunked(block, stored)) {
    if (!LawInflate::Chunked(block, stored, &data)) return cLawConverter::kBadHeader;
  } else {
    if (inflatedSize > LawInflate::MaxInflatedSize(stored)) return cLawConverter::kBadHeader;
    data = LawInflate::Exact(block, stored, inflatedSize);
  }
  if (data.isEmpty()) return cLawConverter::kWritten;

  const qint32 count = file.I32(392);
  if (count < 0 || count > kAnalogChannels) return cLawConverter::kBadHeader;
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
  if (count > 0 && (analogRate <= 0 || samples < 0)) return cLawConverter::kBadHeader;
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
      if (from > data.size() || length > data.size() - from) return cLawConverter::kBadHeader;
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
  return cLawConverter::kWritten;
}

qint32 Conversion::DecodeWaveform(const SettingsBlock& block, qint64 offset, qint64 inflatedSize) {
  if (!file.Has(offset, 4)) return cLawConverter::kBadHeader;
  const qint32 compressed = file.I32(offset);
  if (compressed > 0 && !file.Has(offset + 4, compressed)) return cLawConverter::kBadHeader;
  if (compressed > 0 && inflatedSize > LawInflate::MaxInflatedSize(compressed))
    return cLawConverter::kBadHeader;
  const QByteArray data =
      compressed > 0
          ? LawInflate::Exact(reinterpret_cast<const char*>(file.At(offset + 4)), compressed, inflatedSize)
          : QByteArray();
  store.Create();
  if (data.isEmpty()) return cLawConverter::kNoSamples;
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
      return cLawConverter::kUnsupported;
  }
  return cLawConverter::kWritten;
}

qint32 Conversion::Run(const QByteArray& image, QIODevice* target) {
  if (image.isEmpty()) return cLawConverter::kNothingRead;
  if (file.size() < 32) return cLawConverter::kBadHeader;
  for (const LawVersion& v : kVersions)
    if (std::memcmp(file.At(0), v.text, std::strlen(v.text) + 1) == 0) versionBit = v.bit;
  if (versionBit == 0) return cLawConverter::kBadHeader;
  if (file.size() < (versionBit >= kVersion203 ? kAnalogHeaderEnd : kHeaderBytes))
    return cLawConverter::kBadHeader;

  const qint64 settingsOffset = file.I32(40);
  const qint32 settingsSize = file.I32(44);
  const qint32 standardSize = versionBit == 2 ? 23904 : 67792;
  if (settingsSize == standardSize && file.I32(32) > 514) return cLawConverter::kBadHeader;
  if (!file.Has(settingsOffset, kSettingsBytesRead)) return cLawConverter::kBadHeader;
  SettingsBlock block(file.At(settingsOffset), versionBit >= kVersion300);

  rate = quint64(file.U32(settingsOffset + 316)) << 32 | file.U32(settingsOffset + 296);
  if (rate == 0) return cLawConverter::kBadHeader;
  // Only storage mode 2 with a known encoding holds samples this reader knows.
  const qint32 encoding = block.I32(128);
  if (block.I32(120) != 2 || !(encoding == 0 || (encoding >= 2 && encoding <= 5)))
    return cLawConverter::kUnsupported;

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
    if (sampleWidth < 1 || sampleWidth > 64 || dataWidth < sampleWidth || dataWidth > 64)
      return cLawConverter::kBadHeader;
  }
  rc = DecodeWaveform(block, file.I32(56), file.I32(60));
  if (rc != 0) return rc;

  ImportPageWriteJob job;
  job.file = target;
  job.store = &store;
  job.decoderConfigs = configs.data();
  job.labels = labels.data();
  job.labelCount = labelCount;
  job.cursorBlock = cursors.data();
  job.viewStart = viewStart;
  job.viewSpan = viewSpan;
  job.scaleIndex = scaleIndex;
  job.triggerTime = triggerTime;
  job.sampleRate = qint64(qMin<quint64>(rate, quint64(std::numeric_limits<qint64>::max())));
  job.analogRecords = &analog;
  return ConvertedPageWriter::WriteConvertedPageFile(job, nullptr, ConvertedPageWriter::Variant::Law)
             ? cLawConverter::kWritten
             : cLawConverter::kWriteFailed;
}

}  // namespace

void cLawConverter::SetJob(int mode, const QString& source, int enable, const QString& target) {
  m_iMode = mode;
  m_strSource = source;
  m_iEnable = enable;
  m_strTarget = target;
}

void cLawConverter::Run() {
  if (m_iMode == 0 && m_iEnable == 1) ConvertLawFile();
}

qint32 cLawConverter::ConvertImage(const QByteArray& image, QIODevice* target) {
  try {
    auto work = std::make_unique<Conversion>(image);
    return work->Run(image, target);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

void cLawConverter::ConvertLawFile() {
  QFile source(m_strSource);
  if (!source.open(QIODevice::ReadOnly)) {
    m_iResult = kOpenFailed;
    return;
  }
  // The page goes to a file beside the target that replaces it only once
  // it is whole: a failed conversion keeps an earlier page file.
  QSaveFile target(m_strTarget);
  if (!target.open(QIODevice::WriteOnly)) {
    m_iResult = kOpenFailed;
    return;
  }
  QByteArray image;
  try {
    image = source.readAll();
  } catch (const std::bad_alloc&) {
    m_iResult = kNoMemory;
    target.cancelWriting();
    return;
  }
  if (source.size() > 0 && image.size() != source.size()) {
    m_iResult = image.isEmpty() ? kNoMemory : kNothingRead;
    target.cancelWriting();
    return;
  }
  m_iResult = ConvertImage(image, &target);
  if (m_iResult != kWritten) {
    target.cancelWriting();
    return;
  }
  if (!target.commit()) m_iResult = kWriteFailed;
}

QString cLawConverter::TargetPathOf(const QString& source) {
  const int dot = source.lastIndexOf('.');
  const int slash = qMax(source.lastIndexOf('/'), source.lastIndexOf('\\'));
  return (dot > slash ? source.left(dot) : source) + QStringLiteral(".KWF");
}

bool cLawConverter::IsLawFile(const QString& path) {
  return path.endsWith(QLatin1String(".law"), Qt::CaseInsensitive);
}

QString cLawConverter::ResultText(qint32 code) {
  switch (code) {
    case kWritten:
      return QString();
    case kOpenFailed:
      return tr("The LAW file cannot be read, or the page file cannot be written there.");
    case kNoMemory:
      return tr("There is not enough memory to convert the LAW file.");
    case kNothingRead:
      return tr("The LAW file is empty or cannot be read.");
    case kBadHeader:
      return tr("The file is not a LAW file of a known version, or its header is damaged.");
    case kNoSamples:
      return tr("The LAW file holds no waveform data.");
    case kUnsupported:
      return tr("The LAW file stores its samples in a form that cannot be converted.");
    case kWriteFailed:
      return tr("The page file could not be written (is the disk full?).");
  }
  return tr("The LAW file could not be converted.");
}
