#include "la/import/cImportConverter.h"

#include <QtEndian>

#include <array>
#include <cstdlib>
#include <cstring>

#include "device/wfm/WfmDataStore.h"

namespace {

constexpr std::array<qint32, 12> kColours{0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

cImportConverter::cImportConverter(int labelHeight)
    : m_iLabelHeight(labelHeight),
      m_pLabels(new CHINFO[kMaxLabels]),
      m_pStore(std::make_unique<WfmDataStore>()) {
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
  e.height = m_iLabelHeight;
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
