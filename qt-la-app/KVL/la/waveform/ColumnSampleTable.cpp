#include "la/waveform/ColumnSampleTable.h"

#include "la/waveform/SampleSearch.h"
#include "device/wfm/WfmDataStore.h"

#include <algorithm>

namespace ColumnSampleTable {

namespace {

// Narrows [lo, hi] to the summary block that holds time t.
void NarrowByBlocks(const LiveWaveBuffer::Snapshot* summary, quint64 t, qint64* lo, qint64* hi) {
  if (!summary || !summary->ready || summary->BlockCount() < 2) return;
  const QVector<qint64>& times = summary->blockTimes;
  // Last block whose first record is at or before t.
  auto it = std::upper_bound(times.begin(), times.end(), qint64(t));
  if (it == times.begin()) return;
  const qint64 b = qint64(it - times.begin()) - 1;
  const qint64 blockLo = summary->baseIndex + b * LiveWaveBuffer::kBlockSamples;
  const qint64 blockHi = blockLo + LiveWaveBuffer::kBlockSamples;
  if (blockLo > *lo && blockLo <= *hi) *lo = blockLo;
  // The last summarised block is followed by records without a summary: t
  // may lie anywhere among them.
  if (b + 1 < summary->BlockCount() && blockHi < *hi && blockHi >= *lo) *hi = blockHi;
}

}  // namespace

bool Build(const WfmDataStore* store, qint64 start, qint64 width, int columns, qint64 firstIdx,
           qint64 lastIdx, std::vector<qint64>* table, const LiveWaveBuffer::Snapshot* summary) {
  const qint64 n = store ? store->Count() : 0;
  if (n <= 0 || columns <= 0 || columns > kMaxColumns || !table) return false;
  const quint64 last = store->TimeStampAt(n - 1);
  if (lastIdx > n - 1 || lastIdx < 0) lastIdx = n - 1;
  if (firstIdx < 0 || firstIdx > lastIdx) firstIdx = 0;
  table->resize(size_t(columns) + 1);
  qint64 from = firstIdx;
  for (int i = 0; i < columns; ++i) {
    const quint64 t = quint64(double(start) + double(i) * double(width) / double(columns));
    qint64 e;
    if (t >= last) {
      e = n - 1;
    } else {
      // The last search bound may be the first record after the view; a
      // record beyond it cannot be in force at a column's left edge.
      qint64 lo = from, hi = qMax(from, lastIdx);
      NarrowByBlocks(summary, t, &lo, &hi);
      e = SampleSearch::FindSampleIndexUnlocked(store, lo, hi, t);
      if (store->TimeStampAt(e) > t && e > 0) --e;
      if (e < from && store->TimeStampAt(from) <= t) e = from;
    }
    (*table)[size_t(i)] = e;
    from = e;
  }
  // The closing entry is the record in force at the right edge of the view,
  // not the record count: otherwise the last column's run would reach to the
  // end of the capture and its transition test would read far beyond the
  // view. Once the view reaches the last time stamp it is the record count.
  const quint64 end = quint64(start) + quint64(width);
  if (end >= last) {
    (*table)[size_t(columns)] = n;
  } else {
    qint64 e = SampleSearch::FindSampleIndexUnlocked(store, from, n - 1, end);
    if (store->TimeStampAt(e) > end && e > 0) --e;
    (*table)[size_t(columns)] = qMax(e, from);
  }
  return true;
}

}  // namespace ColumnSampleTable
