#include "device/wfm/SWFilterThread.h"

#include "core/FileUtf8.h"
#include "device/wfm/SWFilterFiles.h"
#include "device/wfm/WfmDataStore.h"

#include <QFileInfo>
#include <QReadLocker>
#include <QWriteLocker>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool WriteAll(FILE* f, const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, f) == n; }
bool ReadAll(FILE* f, void* data, size_t n) { return n == 0 || std::fread(data, 1, n, f) == n; }

}  // namespace

SWFilterThread::SWFilterThread(QObject* parent) : QThread(parent) {}

void SWFilterThread::Fail(const QString& why) {
  m_fFailed = true;
  m_strFailure = why;
}

void SWFilterThread::run() {
  m_fFailed = false;
  if (!store || !store->timeStamps || !store->samples) return Fail("no store");
  {
    QReadLocker lock(&store->lock);
    m_u16BytesPerSample = store->recordBytes;
    m_u16ChannelCount = store->channelBits;
    m_i64SampleCount = store->Count();
  }
  m_i64BlockSize = SWFilterFiles::BlockSamples(m_u16BytesPerSample);
  if (m_i64BlockSize <= 0) return Fail("no sample width");
  std::memset(m_CurrentLevel, 0, sizeof m_CurrentLevel);
  std::memset(m_StableLevel, 0, sizeof m_StableLevel);
  std::memset(m_LastEdge, 0, sizeof m_LastEdge);
  m_TimeStamps.assign(size_t(m_i64BlockSize), 0);
  m_Samples.assign(size_t(m_i64BlockSize) * m_u16BytesPerSample, 0);
  const qint64 blocks = (m_i64SampleCount + m_i64BlockSize - 1) / m_i64BlockSize;

  // Pass 1: every block filtered into its file, the store untouched.
  for (qint64 b = 0; b < blocks; ++b) {
    if (!FilterBlock(b)) {
      m_TimeStamps = {};
      m_Samples = {};
      return;
    }
    emit sig_Load_Processing(double(b + 1) * double(m_i64BlockSize) * 0.5 / double(m_i64SampleCount));
  }
  // Every block file must be whole before the store is emptied.
  std::vector<qint64> counts(size_t(blocks), 0);
  for (qint64 b = 0; b < blocks; ++b) {
    const qint64 n = qMin(m_i64SampleCount - b * m_i64BlockSize, m_i64BlockSize);
    counts[size_t(b)] = n;
    const QFileInfo info(SWFilterFiles::FilteredBlockPath(store, b));
    if (!info.exists() || info.size() != 4 + 8 * n + n * m_u16BytesPerSample)
      return Fail(QString("block file %1 is incomplete").arg(info.filePath()));
  }

  // Pass 2: the store refilled from the block files under its write lock,
  // so that no paint reads a half-filled store.
  {
    QWriteLocker lock(&store->lock);
    store->timeStamps->Clear();
    store->samples->Clear();
    store->lastTimeStamp = WfmDataStore::kNoTimeStamp;
    for (qint64 b = 0; b < blocks; ++b) {
      File f(OpenFileUtf8(SWFilterFiles::FilteredBlockPath(store, b).toUtf8().constData(), "rb"));
      qint32 n = 0;
      bool ok = f && ReadAll(f.get(), &n, 4);
      n = qFromLittleEndian(n);
      ok = ok && n == counts[size_t(b)] && ReadAll(f.get(), m_TimeStamps.data(), size_t(n) * 8) &&
           ReadAll(f.get(), m_Samples.data(), size_t(n) * m_u16BytesPerSample);
      if (!ok) {
        // The sizes were checked: only a disk fault gets here.
        Fail(QString("block file %1 could not be read back").arg(b));
        break;
      }
      for (qint32 j = 0; j < n; ++j)
        store->AppendSample(qFromLittleEndian(m_TimeStamps[size_t(j)]),
                            m_Samples.data() + size_t(j) * m_u16BytesPerSample, m_u16BytesPerSample);
      emit sig_Load_Processing(double(b) * 0.5 / double(blocks) + 0.5);
    }
  }
  m_TimeStamps = {};
  m_Samples = {};
  if (m_fFailed) return;
  store->IsValid();
  saveRaw = false;
  emit Done();
}

bool SWFilterThread::ReadRawBlock(qint64 block, qint64 n) {
  File f(OpenFileUtf8(SWFilterFiles::RawBlockPath(store, block).toUtf8().constData(), "rb"));
  return f && ReadAll(f.get(), m_Samples.data(), size_t(n) * m_u16BytesPerSample);
}

bool SWFilterThread::FilterBlock(qint64 b) {
  const qint64 first = b * m_i64BlockSize;
  const qint64 n = qMin(m_i64SampleCount - first, m_i64BlockSize);
  const int bps = m_u16BytesPerSample;
  emit sig_UpdateSize(int(qMin<qint64>(m_i64SampleCount, 0x7FFFFFFF)));
  {
    QReadLocker lock(&store->lock);
    if (store->Count() < first + n) {
      Fail("the store changed under the filter");
      return false;
    }
    for (qint64 j = 0; j < n; ++j) {
      std::memcpy(m_Samples.data() + size_t(j) * bps, store->SampleAt(first + j), size_t(bps));
      m_TimeStamps[size_t(j)] = store->TimeStampAt(first + j);
    }
  }
  if (saveRaw) {
    File raw(OpenFileUtf8(SWFilterFiles::RawBlockPath(store, b).toUtf8().constData(), "wb"));
    if (!raw || !WriteAll(raw.get(), m_Samples.data(), size_t(n) * bps)) {
      Fail(QString("raw block %1 could not be written").arg(b));
      return false;
    }
  }
  const int offset = podBOffset ? 32 : 0;
  // Only the enables of the store's channels (from the offset on) stay.
  for (int e = 0; e < kMaxEnables; ++e)
    if (e < offset || e >= offset + m_u16ChannelCount) enables[e] = 0;
  // Filtering always starts from the captured bytes.
  if (!ReadRawBlock(b, n)) {
    Fail(QString("raw block %1 could not be read").arg(b));
    return false;
  }
  for (int c = 0; c < m_u16ChannelCount; ++c) {
    const int s = offset + c;
    if (s >= kMaxEnables || !enables[s]) continue;
    const int byte = c / 8;
    const uchar bit = uchar(1 << (c % 8));
    qint64 edge = 0;
    for (qint64 j = 0; j < n; ++j) {
      const uchar level = (m_Samples[size_t(j) * bps + byte] & bit) ? 1 : 0;
      if (level == m_CurrentLevel[s]) continue;
      const quint64 t = m_TimeStamps[size_t(j)];
      if (width > double(t) - double(m_LastEdge[s])) {
        for (qint64 k = edge; k < j; ++k) {
          uchar& v = m_Samples[size_t(k) * bps + byte];
          v = m_StableLevel[s] ? uchar(v & ~bit) : uchar(v | bit);
        }
      } else {
        m_StableLevel[s] = level;
      }
      m_LastEdge[s] = t;
      edge = j;
      m_CurrentLevel[s] = level;
    }
  }
  if (n <= 0 || bps == 0) return true;
  File out(OpenFileUtf8(SWFilterFiles::FilteredBlockPath(store, b).toUtf8().constData(), "wb"));
  const qint32 count = qToLittleEndian(qint32(n));
  bool ok = out && WriteAll(out.get(), &count, 4);
  // The stamps go out little-endian in one write (the buffer is reloaded
  // from the store for the next block).
  for (qint64 j = 0; j < n; ++j) m_TimeStamps[size_t(j)] = qToLittleEndian(m_TimeStamps[size_t(j)]);
  ok = ok && WriteAll(out.get(), m_TimeStamps.data(), size_t(n) * 8);
  ok = ok && WriteAll(out.get(), m_Samples.data(), size_t(n) * bps);
  if (out) ok = std::fflush(out.get()) == 0 && ok;
  if (!ok) {
    Fail(QString("block file %1 could not be written").arg(b));
    return false;
  }
  return true;
}
