#include "la/import/cImportConverter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/EnvSettings.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/ConvertedPageWriter.h"
#include "la/import/DsoConvertState.h"

namespace {

constexpr std::array<qint32, 12> kColours{0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
constexpr int kCursorCount = 26;

std::array<uchar, ImportPageWriteJob::kCursorBlockBytes> MakeCursorBlock() {
  std::array<uchar, ImportPageWriteJob::kCursorBlockBytes> block{};
  for (int i = 0; i < 5; ++i) block[size_t(i)] = 1;
  for (int i = 0; i < kCursorCount; ++i) {
    const qint64 t = i < 4 ? qint64(i + 1) * 5000 : qint64(i) * 500000000;
    qToLittleEndian<qint64>(t, &block[size_t(32 + 8 * i)]);
  }
  return block;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

cImportConverter::cImportConverter()
    : m_pLabels(new CHINFO[kMaxLabels]), m_pStore(std::make_unique<WfmDataStore>()) {
  std::memset(static_cast<void*>(m_pLabels.get()), 0, sizeof(CHINFO) * kMaxLabels);
  m_pStore->Create();
  m_pStore->SetSampleBits(64);
}

cImportConverter::~cImportConverter() {
  for (int i = 0; i < kMaxLabels; ++i) m_pLabels[i].FreeChannels();
}

void cImportConverter::StartRead() {
  m_nLabelCount = 0;
  m_nTriggerIndex = 0;
  m_nRunningTime = 0;
  m_bPending = false;
  m_nRows = 0;
  m_pStore->Clear();
  m_pStore->lastTimeStamp = WfmDataStore::kNoTimeStamp;
}

int cImportConverter::DefaultLabelHeight() {
  bool ok = false;
  const int h = GetEnvSetting(0).toInt(&ok);
  return ok && h >= 10 && h <= 500 ? h : 45;
}

bool cImportConverter::FillLabel(const QString& name, int n, int c, bool downwards, qint32 kind,
                                 qint64 value) {
  if (n < 0 || m_nLabelCount >= kMaxLabels) return false;
  CHINFO& e = m_pLabels[m_nLabelCount];
  e.FreeChannels();
  std::memset(static_cast<void*>(&e), 0, sizeof(CHINFO));
  e.SetName(name.left(31).toLatin1().constData());
  std::vector<qint32> list(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) list[size_t(i)] = downwards ? c + n - 1 - i : c + i;
  e.SetChannels(list.data(), n);
  e.type = kind;
  e.colour = kColours[size_t(((c % 12) + 12) % 12)];
  e.height = DefaultLabelHeight();
  e.analogScale = value;
  ++m_nLabelCount;
  return true;
}

bool cImportConverter::AddChannelLabel(const QString& name, int n, int c) {
  const qint32 kind = c >= 8192 ? 5 : c >= kAnalogChannelBase ? 4 : n < 2 ? 0 : 1;
  return FillLabel(name, n, c, false, kind, 0);
}

bool cImportConverter::AddBusLabel(const QString& name, int n, int c, qint64 value) {
  return FillLabel(name, n, c, true, 4, value);
}

qint32 cImportConverter::ParseValue(const char* text, int mode) {
  if (!text) return 0;
  if (mode == 1) {
    quint32 v = 0;
    for (int d; (d = HexDigit(*text)) >= 0; ++text) v = (v << 4) | quint32(d);
    return qint32(v);
  }
  if (mode == 0) {
    quint32 v = 0;
    for (; *text == '0' || *text == '1'; ++text) v = (v << 1) | quint32(*text - '0');
    return qint32(v);
  }
  // atoi's rules without its undefined result on overflow.
  const long long v = std::strtoll(text, nullptr, 10);
  return qint32(quint32(quint64(v)));
}

void cImportConverter::AppendSample(quint64 d, quint64 w) {
  m_nRunningTime = m_pStore->Count() == 0 ? d : m_nRunningTime + d;
  const quint64 t = m_nRunningTime;
  if (m_pStore->lastTimeStamp != WfmDataStore::kNoTimeStamp && m_pStore->lastTimeStamp >= t) return;
  uchar bytes[8];
  qToLittleEndian<quint64>(w, bytes);
  m_pStore->AppendSample(t, bytes, 8);
}

void cImportConverter::AddRow(quint64 timePs, quint64 word) {
  ++m_nRows;
  if (m_bPending && timePs <= m_nPendingTime) {
    m_nPendingWord = word;
    return;
  }
  if (m_bPending) {
    uchar bytes[8];
    qToLittleEndian<quint64>(m_nPendingWord, bytes);
    m_pStore->AppendSample(m_nPendingTime, bytes, 8);
  }
  m_bPending = true;
  m_nPendingTime = timePs;
  m_nPendingWord = word;
}

void cImportConverter::FinishRows() {
  if (!m_bPending) return;
  uchar bytes[8];
  qToLittleEndian<quint64>(m_nPendingWord, bytes);
  m_pStore->AppendSample(m_nPendingTime, bytes, 8);
  m_bPending = false;
}

qint32 cImportConverter::ScaleIndexOf(quint64 span) {
  static constexpr quint64 kSteps[3] = {1, 2, 5};
  quint64 power = 1;
  for (int k = 0; k <= 50; ++k) {
    if (k > 0 && k % 3 == 0) {
      if (power > ~quint64(0) / 10) return 51;
      power *= 10;
    }
    if (kSteps[k % 3] * power >= span) return k + 1;
  }
  return 51;
}

QString cImportConverter::OutputPathOf(const QString& source) {
  const int dot = source.lastIndexOf('.');
  const int slash = qMax(source.lastIndexOf('/'), source.lastIndexOf('\\'));
  const QString base = dot > slash + 1 ? source.left(dot) : source;
  const QString out = base + QStringLiteral(".KWF");
  // A page file given as the source must not be overwritten by its own
  // conversion.
  if (out.compare(source, Qt::CaseInsensitive) == 0) return source + QStringLiteral(".KWF");
  return out;
}

bool cImportConverter::WritePageFile(const QString& path) {
  const quint64 last = m_pStore->Count() > 0 ? m_pStore->TimeStampAt(m_pStore->Count() - 1) : 0;
  return WritePageFileEx(path, 1, last, nullptr, 0);
}

bool cImportConverter::WritePageFileEx(const QString& path, qint64 unitPs, quint64 last,
                                       const DsoConvertState* records, int count) {
  const auto cursors = MakeCursorBlock();
  if (unitPs == 0) unitPs = 1;
  // The page replaces an earlier file only once it was written whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool analog = records && count > 0;
  std::vector<AnalogChannelRecord> analogRecords;
  if (analog) {
    for (int i = 0; i < count; ++i) {
      const DsoConvertState& s = records[i];
      if (!s.analogShown) continue;
      AnalogChannelRecord r;
      r.valueB = s.unitDivisor > 0 ? s.unitDivisor / 1000000.0 : 1.0;
      r.attenuation = 1;
      r.triggerOffset = qint32(qBound<qint64>(0, m_nTriggerIndex, 0x7fffffff));
      r.psPerSample = unitPs;
      QFile values(s.valueFile);
      if (values.open(QIODevice::ReadOnly)) {
        r.data = values.read(s.valueCount * 8);
        r.dataBytes = r.data.size();
      }
      r.kind = 9;
      analogRecords.push_back(std::move(r));
    }
    if (analogRecords.size() % 2 != 0) {
      AnalogChannelRecord pad;
      pad.attenuation = 0;
      analogRecords.push_back(pad);
    }
  }
  ImportPageWriteJob job;
  job.file = &file;
  job.store = m_pStore.get();
  job.labels = m_pLabels.get();
  job.labelCount = m_nLabelCount;
  job.cursorBlock = cursors.data();
  job.viewStart = 0;
  job.viewSpan = qint64(qMin<quint64>(last, quint64(std::numeric_limits<qint64>::max())));
  job.scaleIndex = ScaleIndexOf(last);
  job.triggerTime = analog ? m_nTriggerIndex * unitPs : 0;
  job.sampleRate = m_dSampleRate > 0 && m_dSampleRate < 9.2e18 ? qint64(quint64(m_dSampleRate)) : 1000000000;
  job.analogRecords = analog ? &analogRecords : nullptr;
  if (!ConvertedPageWriter::WriteConvertedPageFile(job, nullptr)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
