#include "la/waveform/SampleSearch.h"

#include "device/wfm/WfmDataStore.h"

namespace SampleSearch {

qint64 FindSampleIndexUnlocked(const WfmDataStore* store, qint64 lo, qint64 hi, quint64 t) {
  if (!store || !store->timeStamps) return -1;
  const qint64 n = store->Count();
  if (n <= 0) return -1;
  if (hi > n - 1) hi = n - 1;
  if (lo < 0) lo = 0;
  if (lo > hi) lo = hi;
  while (lo + 1 < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    const quint64 m = store->TimeStampAt(mid);
    if (t < m) hi = mid;
    else if (t == m) return mid;
    else lo = mid;
  }
  return store->TimeStampAt(lo) < t ? hi : lo;
}

qint64 FindSampleIndex(const WfmDataStore* store, qint64 lo, qint64 hi, quint64 t) {
  return FindSampleIndexUnlocked(store, lo, hi, t);
}

qint64 SampleInForceAt(const WfmDataStore* store, quint64 t) {
  const qint64 n = store ? store->Count() : 0;
  if (n <= 0) return -1;
  qint64 i = FindSampleIndexUnlocked(store, 0, n - 1, t);
  if (store->TimeStampAt(i) > t && i > 0) --i;
  return i;
}

}  // namespace SampleSearch
