#include "la/files/ConvertedPageWriter.h"

#include <QIODevice>
#include <QRect>
#include <QtEndian>

#include <cstring>
#include <vector>

#include "core/ProgramVersion.h"
#include "core/pagefile/zQDataStream.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "dso/link/DsoChannelWaveform.h"
#include "la/waveform/CHINFO.h"

namespace {

constexpr qint32 kFileVersion = 11;
constexpr qint32 kMagic = 0x16118B03;
constexpr qint32 kFormatCode = 17;
constexpr qint32 kLogicAnalyzerPage = 1;
constexpr qint64 kBodyDate = 20161206;
constexpr qint32 kSectionTag = 0x62179694;
constexpr qint32 kSectionVersion = 106;
constexpr int kPieceBytes = 0x100000;
constexpr int kLabelRecordBytes = 96;

bool Ok(const zQDataStream& s) { return s.status() == QDataStream::Ok; }

bool WriteRaw(zQDataStream& s, const void* data, int n) {
  return n == 0 || s.writeRawData(static_cast<const char*>(data), n) == n;
}

void Add(double* progress, double by) {
  if (progress) *progress += by;
}

// The 96-byte stored label: name and decoder name up to their first zero
// byte, a full-length name without one.
void PackLabel(const CHINFO& c, uchar* out) {
  std::memset(out, 0, kLabelRecordBytes);
  qToLittleEndian<qint32>(c.type, out + 0);
  qToLittleEndian<qint32>(c.channelCount, out + 4);
  qToLittleEndian<qint32>(c.colour, out + 8);
  qToLittleEndian<qint32>(c.height, out + 12);
  qToLittleEndian<qint32>(c.decoderIndex, out + 16);
  qToLittleEndian<qint32>(c.radix, out + 20);
  qToLittleEndian<qint32>(c.flags, out + 24);
  qToLittleEndian<qint64>(c.analogScale, out + 32);
  qToLittleEndian<qint32>(c.analogOffset, out + 40);
  std::memcpy(out + 48, c.decoderName, strnlen(c.decoderName, 16));
  std::memcpy(out + 64, c.name, strnlen(c.name, 32));
}

qint32 I32(const uchar* p) { return qFromLittleEndian<qint32>(p); }
qint16 I16(const uchar* p) { return qFromLittleEndian<qint16>(p); }
qint64 I64(const uchar* p) { return qFromLittleEndian<qint64>(p); }

bool WriteDecoderBinding(zQDataStream& s, const uchar* cfg) {
  s << I16(cfg + 404) << I64(cfg + 256);
  for (int i = 0; i < 32; ++i) s << I32(cfg + 1688 + 4 * i);
  for (int i = 0; i < 256; ++i) s << I32(cfg + 408 + 4 * i);
  s << qint64(I32(cfg + 160)) << I32(cfg + 156);
  return Ok(s);
}

// Time stamps, then samples, each gathered into 1 MiB pieces.
bool WriteRecords(zQDataStream& s, const WfmDataStore* store, double* progress) {
  const qint64 n = store ? store->Count() : 0;
  const int width = store ? store->recordBytes : 8;
  s << qint32(n) << qint32(width);
  if (n == 0) return Ok(s);
  std::vector<uchar> piece(kPieceBytes);
  const int base = progress ? int(*progress) : 0;
  QReadLocker lock(&store->lock);
  int used = 0;
  for (qint64 i = 0; i < n; ++i) {
    qToLittleEndian<quint64>(store->TimeStampAt(i), piece.data() + used);
    used += 8;
    if (used == kPieceBytes) {
      if (!WriteRaw(s, piece.data(), used)) return false;
      used = 0;
      if (progress) *progress = base + double(i + 1) * 1500 / double(n);
    }
  }
  if (!WriteRaw(s, piece.data(), used)) return false;
  used = 0;
  const int perPiece = kPieceBytes / width;
  for (qint64 i = 0; i < n; ++i) {
    std::memcpy(piece.data() + used, store->SampleAt(i), size_t(width));
    used += width;
    if (used >= perPiece * width) {
      if (!WriteRaw(s, piece.data(), used)) return false;
      used = 0;
      if (progress) *progress = base + 1500 + double(i + 1) * 1500 / double(n);
    }
  }
  return WriteRaw(s, piece.data(), used) && Ok(s);
}

// The analog channels as the capture settings' segment records. The
// settings store channels in pairs, so an odd channel count is padded with
// an empty channel rather than leaving the reader one record short.
std::vector<DsoChannelWaveform> AnalogSegments(const std::vector<AnalogChannelRecord>* records) {
  std::vector<DsoChannelWaveform> out;
  if (!records) return out;
  for (const AnalogChannelRecord& r : *records) {
    DsoChannelWaveform w;
    w.spareValue = r.reserved;
    w.gain = r.valueB;
    w.countOffset = r.valueA;
    w.levelOffset = r.valueC;
    w.probeFactor = r.attenuation;
    w.triggerIndex = r.triggerOffset;
    w.length = r.data.isEmpty() ? 0 : r.dataBytes;
    w.sampleInterval = r.psPerSample;
    w.flags = r.reserved3;
    w.currentProbe = r.reserved2;
    w.brand = r.kind;
    w.samples = r.data;
    out.push_back(w);
  }
  if (out.size() % 2) out.emplace_back();
  return out;
}

}  // namespace

bool ConvertedPageWriter::WriteConvertedWaveformSection(zQDataStream& s, const ImportPageWriteJob& job,
                                                        double* progress) {
  const WfmDataStore* store = job.store;
  const quint64 lastTime = store && store->Count() > 0 ? store->TimeStampAt(store->Count() - 1) : 0;
  s << kSectionTag << kSectionVersion << false;
  s << job.viewStart << qint64(lastTime) << job.viewSpan << job.scaleIndex << qint32(0) << job.labelCount;
  s << QRect(QPoint(0, 0), QPoint(99, 149)) << QRect(QPoint(0, 0), QPoint(74, 149));
  s << job.triggerTime << qint64(0) << true << qint32(0);
  std::vector<uchar> records(size_t(kLabelRecordBytes) * size_t(qMax(0, job.labelCount)));
  for (int i = 0; i < job.labelCount; ++i) PackLabel(job.labels[i], &records[size_t(i) * kLabelRecordBytes]);
  if (!WriteRaw(s, records.data(), int(records.size()))) return false;
  for (int i = 0; i < job.labelCount; ++i) {
    const CHINFO& c = job.labels[i];
    std::vector<qint32> list(size_t(qMax(0, c.channelCount)));
    for (size_t k = 0; k < list.size(); ++k) list[k] = qToLittleEndian(c.channels[k]);
    if (!WriteRaw(s, list.data(), int(list.size() * sizeof(qint32)))) return false;
  }
  uchar zeroCursors[ImportPageWriteJob::kCursorBlockBytes] = {};
  if (!WriteRaw(s, job.cursorBlock ? job.cursorBlock : zeroCursors, ImportPageWriteJob::kCursorBlockBytes))
    return false;
  Add(progress, 1000);
  if (!WriteRecords(s, store, progress)) return false;
  s << qint32(0);
  for (int i = 0; i < job.labelCount; ++i) {
    const bool bound = job.labels[i].type == CHINFO::kProtocol && job.decoderConfigs;
    s << bound;
    if (bound &&
        !WriteDecoderBinding(s, job.decoderConfigs + size_t(i) * ImportPageWriteJob::kDecoderConfigBytes))
      return false;
  }
  s << qint32(0);
  Add(progress, 1000);
  return Ok(s);
}

bool ConvertedPageWriter::WriteConvertedPageFile(const ImportPageWriteJob& job, double* progress,
                                                 Variant variant) {
  if (!job.file) return false;
  zQDataStream s(job.file);
  s << kFileVersion << kMagic << qint64(0);
  s.SetCompressed(true);
  const bool law = variant == Variant::Law;
  s << QStringLiteral("Telvo PA files") << kFormatCode << kLogicAnalyzerPage << QString() << qint32(300)
    << qint32(0) << qint32(law ? 222 : 0) << qint32(ProgramVersionNumber()) << qint32(law ? 0 : 1);
  s << kBodyDate << qint64(-1);
  bool ok = WriteConvertedWaveformSection(s, job, progress);
  if (ok) {
    const std::vector<DsoChannelWaveform> segments = AnalogSegments(job.analogRecords);
    XRN_LaCapture::WriteLegacySettings(s, quint64(job.sampleRate), segments, int(segments.size()));
    s << qint32(0) << qint32(3) << qint32(0) << qint32(1) << qint32(1) << qint32(2) << qint32(2) << qint32(3);
    s << qint32(0);
    ok = Ok(s);
  }
  return s.Close() && ok;
}
