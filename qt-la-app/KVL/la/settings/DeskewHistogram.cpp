#include "la/settings/DeskewHistogram.h"

#include <QtEndian>

#include <cmath>

DeskewHistogram::DeskewHistogram(int channelCount)
    : m_iChannels(qBound(0, channelCount, 128)),
      m_iClocks(channelCount <= 64 ? 4 : 8),
      m_Bins(kRows * kBins, 0) {}

int DeskewHistogram::Bin(int row, int k) const {
  if (row < 0 || row >= kRows || k < 0 || k >= kBins) return 0;
  return m_Bins[size_t(row * kBins + k)];
}

void DeskewHistogram::Clear() { std::fill(m_Bins.begin(), m_Bins.end(), 0); }

void DeskewHistogram::Accumulate(const uchar* data, qint64 validBytes, bool clear) {
  qint64 skipped = 0;
  while (skipped + 4 <= validBytes && !(qFromLittleEndian<quint32>(data + skipped) & 0x80000000u))
    skipped += 4;
  const qint64 blocks =
      skipped + 4 <= validBytes ? ((validBytes - skipped) / kRecordBytes) / kRecordsPerBlock : 0;
  if (clear) Clear();
  for (qint64 b = 0; b < blocks; ++b) {
    const uchar* block = data + skipped + b * kBlockBytes;
    const int d = 16 + (block[16 * kRecordBytes + 3] & 0x0F);
    const uchar* previous = block;
    for (int k = 0; k < kRecordsPerBlock; ++k) {
      if (std::abs(k - d) > 24) continue;
      const uchar* record = block + k * kRecordBytes;
      const int bin = kTriggerBin + k - d;
      // Channel words from byte 28 down to byte 16, then the clock byte.
      for (int word = 0; word < 4; ++word) {
        const int offset = 28 - 4 * word;
        quint32 diff =
            qFromLittleEndian<quint32>(record + offset) ^ qFromLittleEndian<quint32>(previous + offset);
        for (int m = 0; diff; ++m, diff >>= 1)
          if (diff & 1) ++m_Bins[size_t((32 * word + m) * kBins + bin)];
      }
      for (int m = 0, diff = record[12] ^ previous[12]; diff; ++m, diff >>= 1)
        if (diff & 1) ++m_Bins[size_t((128 + m) * kBins + bin)];
      previous = record;
    }
  }
  if (m_iChannels != 128)
    for (int c = 0; c < m_iClocks; ++c)
      std::copy_n(m_Bins.begin() + (128 + c) * kBins, kBins, m_Bins.begin() + (m_iChannels + c) * kBins);
}

std::vector<qint32> DeskewHistogram::ComputeDeskew(int referenceRow) const {
  std::vector<qint32> results(size_t(RowCount()), 0);
  for (int i = 0; i < RowCount(); ++i) {
    if (i >= m_iChannels) continue;  // clock rows are not measured
    if (i == referenceRow) continue;
    auto empty = [this, i](int a, int b) { return Bin(i, a) == 0 && Bin(i, b) == 0; };
    const double step = 416.6667;
    bool lead = false, lag = false;
    double l = 0, r = 0;
    const std::pair<std::pair<int, int>, double> leads[] = {
        {{38, 39}, 2 * step}, {{39, 40}, step}, {{40, 41}, 0}};
    const std::pair<std::pair<int, int>, double> lags[] = {
        {{41, 42}, 0}, {{42, 43}, step}, {{43, 44}, 2 * step}};
    for (const auto& [pair, value] : leads)
      if (empty(pair.first, pair.second) && (!lead || value < l)) {
        l = value;
        lead = true;
      }
    for (const auto& [pair, value] : lags)
      if (empty(pair.first, pair.second) && (!lag || value < r)) {
        r = value;
        lag = true;
      }
    if (!lead && !lag) {
      results[size_t(i)] = kNoResult;
      continue;
    }
    const double estimate = lag ? -r : l;
    qint32 v = qint32(std::trunc(estimate / 78)) * 78;
    if (v != 0 && std::abs(v) + 78 < 1170) v += v > 0 ? 78 : -78;
    results[size_t(i)] = v;
  }
  return results;
}
