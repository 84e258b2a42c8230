// The cursor searches that the cursor-move panel and the remote commands
// ask for: by time step, by edge, by value, by pulse width and by decoded
// text. Each places iCursorCount consecutive cursors from iCursor on and
// leaves its success in m_fCursorMoveResult.
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformDecoder.h"

#include <QReadLocker>

#include <vector>

namespace {

// The first record whose time is not earlier than t, kept within the store
// so that a reference past the last record never reads beyond it.
qint64 StartRecord(const WfmDataStore& store, quint64 t) {
  qint64 lo = 0, hi = store.Count();
  while (lo < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    if (store.TimeStampAt(mid) < t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return qMin(lo, store.Count() - 1);
}

int Bit(const WfmDataStore& store, qint64 v, int channel) {
  return (store.SampleAt(v)[channel / 8] >> (channel % 8)) & 1;
}

// sample(v) AND mask, byte by byte.
void Masked(const WfmDataStore& store, qint64 v, const std::vector<uchar>& mask, std::vector<uchar>* out) {
  const uchar* s = store.SampleAt(v);
  for (size_t i = 0; i < mask.size(); ++i) (*out)[i] = s[i] & mask[i];
}

// Whether sample(v) AND mask equals value, without copying the record.
bool MaskedEquals(const WfmDataStore& store, qint64 v, const std::vector<uchar>& mask,
                  const std::vector<uchar>& value) {
  const uchar* s = store.SampleAt(v);
  for (size_t i = 0; i < mask.size(); ++i)
    if ((s[i] & mask[i]) != value[i]) return false;
  return true;
}

}  // namespace

qint64 WaveformArea::SearchReferenceTime(int iRefCursor) const {
  if (iRefCursor < 0 || iRefCursor >= CURSOR_INFO::kCount || !m_CursorInfo.enabled[iRefCursor]) return 0;
  return m_CursorInfo.time[iRefCursor];
}

bool WaveformArea::RefuseEmptySearch(int iCursor) {
  if (m_pWfmData->Count() > 0) return false;
  ShowMainWindowMessage(this, tr("Waveform is empty!"));
  emit sig_CursorMoved_WithIdx(iCursor);
  return true;
}

void WaveformArea::EndCursorSearch(int iCursor, int placed, int wanted, bool fMoveRight) {
  m_fCursorMoveResult = placed >= wanted;
  if (!m_fCursorMoveResult)
    ShowMainWindowMessage(this, fMoveRight ? tr("Search reached the end of waveform!")
                                           : tr("Search reached the beginning of waveform!"));
  emit sig_CursorMoved();
  emit sig_CursorUpdate(&m_CursorInfo);
  if (placed > 0) GotoTimestamp(quint64(qMax<qint64>(0, m_CursorInfo.time[iCursor])), false);
  update();
}

void WaveformArea::PlaceSearchCursor(int iCursor, int* placed, qint64 t) {
  const int c = iCursor + *placed;
  if (c < 0 || c >= CURSOR_INFO::kCount) return;
  m_CursorInfo.time[c] = t;
  m_CursorInfo.enabled[c] = true;
  ++*placed;
}

void WaveformArea::onCursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      qulonglong i64Time_ps) {
  m_fCursorMoveResult = false;
  qint64 t = SearchReferenceTime(iRefCursor);
  qint64 lower = m_View.start;
  {
    QReadLocker lock(&m_pWfmData->lock);
    if (m_pWfmData->Count() > 0) lower = qint64(m_pWfmData->TimeStampAt(0));
  }
  const qint64 upper = m_View.lastTimestamp;
  qint64 step = qint64(qMin<qulonglong>(i64Time_ps, quint64(std::numeric_limits<qint64>::max() / 2)));
  int placed = 0;
  for (int k = 0; k < iCursorCount; ++k) {
    if (fMoveRight) {
      if (t + step > upper) {
        t = upper;
        step = 0;
      } else {
        t += step;
      }
    } else if (t < lower + step) {
      t = lower;
      step = 0;
    } else {
      t -= step;
    }
    PlaceSearchCursor(iCursor, &placed, t);
  }
  m_fCursorMoveResult = true;
  emit sig_CursorMoved();
  emit sig_CursorUpdate(&m_CursorInfo);
  if (placed > 0) GotoTimestamp(quint64(qMax<qint64>(0, m_CursorInfo.time[iCursor])), false);
  update();
}

void WaveformArea::onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      int iChannel, int iEdgeCount, int iEdgeType) {
  m_fCursorMoveResult = false;
  if (RefuseEmptySearch(iCursor)) return;
  int placed = 0;
  {
    QReadLocker lock(&m_pWfmData->lock);
    const WfmDataStore& s = *m_pWfmData;
    const qint64 count = s.Count();
    if (iChannel < 0 || iChannel >= 8 * s.recordBytes || iEdgeCount < 1) return;
    const quint64 t0 = quint64(SearchReferenceTime(iRefCursor));
    const qint64 d = StartRecord(s, t0);
    const qint64 e = d + 1 < count ? d + 1 : count - 1;
    if (fMoveRight && s.TimeStampAt(d) <= t0 && d >= count - 1) {
      ShowMainWindowMessage(this, tr("Search reached the end of waveform!"));
      return;
    }
    if (!fMoveRight && s.TimeStampAt(d) >= t0 && d == 0) {
      ShowMainWindowMessage(this, tr("Search reached the beginning of waveform!"));
      return;
    }
    const int step = fMoveRight ? 1 : -1;
    int p = Bit(s, e, iChannel);
    const int wanted = (iEdgeType == 0 && fMoveRight) ? 1 : 0;
    qint64 last[2] = {-1, -1};
    int n = iEdgeCount;
    for (qint64 v = d; v >= 0 && v < count && placed < iCursorCount; v += step) {
      if (!fMoveRight && v > 0 && Bit(s, v, iChannel) == Bit(s, v - 1, iChannel)) continue;
      const int b = Bit(s, v, iChannel);
      if (v != d) last[b] = v;
      if (b != p && v != d && (iEdgeType == 2 || b == wanted)) {
        const qint64 result =
            fMoveRight ? v : last[iEdgeType == 2 ? (b == 0 ? 1 : 0) : (iEdgeType == 0 ? 1 : 0)];
        if (result != -1 && --n == 0) {
          PlaceSearchCursor(iCursor, &placed, qint64(s.TimeStampAt(result)));
          n = iEdgeCount;
        }
      }
      p = b;
    }
  }
  EndCursorSearch(iCursor, placed, iCursorCount, fMoveRight);
}

void WaveformArea::onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                            int iLabel, qulonglong i64Value, qulonglong i64Mask) {
  m_fCursorMoveResult = false;
  if (RefuseEmptySearch(iCursor)) return;
  if (iLabel < 0 || iLabel >= m_Rows.count) return;
  int placed = 0;
  {
    QReadLocker lock(&m_pWfmData->lock);
    const WfmDataStore& s = *m_pWfmData;
    const qint64 count = s.Count();
    const int w = s.recordBytes;
    std::vector<uchar> mask(size_t(w), 0), pattern(size_t(w), 0);
    const CHINFO& label = m_Rows.labels[iLabel];
    for (int i = 0; i < qMin(label.channelCount, 64); ++i) {
      const int c = label.channels[i];
      if (c < 0 || c >= 8 * w) continue;
      if ((i64Mask >> i) & 1) mask[size_t(c / 8)] |= uchar(1 << (c % 8));
      if ((i64Value >> i) & 1) pattern[size_t(c / 8)] |= uchar(1 << (c % 8));
    }
    for (int i = 0; i < w; ++i) pattern[size_t(i)] &= mask[size_t(i)];
    const quint64 t0 = quint64(SearchReferenceTime(iRefCursor));
    const qint64 d = StartRecord(s, t0);
    const qint64 first = d + 1 < count ? d + 1 : count - 1;
    qint64 v = d;
    if (fMoveRight && t0 >= s.TimeStampAt(v)) {
      if (v >= count - 1) {
        ShowMainWindowMessage(this, tr("Search reached the end of waveform!"));
        return;
      }
      v = d + 1;
    } else if (!fMoveRight && s.TimeStampAt(v) >= t0) {
      if (v == 0) {
        ShowMainWindowMessage(this, tr("Search reached the beginning of waveform!"));
        return;
      }
      if (s.TimeStampAt(v) == t0) --v;
    }
    // Only whether the previous record matched matters.
    bool prevMatches = MaskedEquals(s, first, mask, pattern);
    for (const int step = fMoveRight ? 1 : -1; v >= 0 && v < count && placed < iCursorCount; v += step) {
      const bool matches = MaskedEquals(s, v, mask, pattern);
      if (matches && !prevMatches) PlaceSearchCursor(iCursor, &placed, qint64(s.TimeStampAt(v)));
      prevMatches = matches;
    }
  }
  EndCursorSearch(iCursor, placed, iCursorCount, fMoveRight);
}

void WaveformArea::onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                            int iLabel, int iPulseType, int iCondition, qlonglong iT1_ps,
                                            qlonglong iT2_ps) {
  m_fCursorMoveResult = false;
  if (RefuseEmptySearch(iCursor)) return;
  if (iLabel < 0 || iLabel >= m_Rows.count) return;
  const CHINFO& label = m_Rows.labels[iLabel];
  const int* channels = label.channels;
  int channelCount = label.channelCount;
  if (label.type == CHINFO::kProtocol && m_Rows.decoders[iLabel])
    channels = m_Rows.decoders[iLabel]->GetChannelMap(&channelCount);
  auto meets = [&](qint64 width) {
    switch (iCondition) {
      case 0:
        return width > iT1_ps;
      case 1:
        return width < iT1_ps;
      case 2:
        return width >= iT1_ps;
      case 3:
        return width <= iT1_ps;
      case 4:
        return width == iT1_ps;
      case 5:
        return width != iT1_ps;
      case 6:
        return iT1_ps < width && width < iT2_ps;
      case 7:
        return width < iT1_ps || width > iT2_ps;
      default:
        return false;
    }
  };
  int placed = 0;
  {
    QReadLocker lock(&m_pWfmData->lock);
    const WfmDataStore& s = *m_pWfmData;
    const qint64 count = s.Count();
    const int w = s.recordBytes;
    std::vector<uchar> chanMask(size_t(w), 0);
    for (int i = 0; channels && i < channelCount; ++i)
      if (channels[i] >= 0 && channels[i] < 8 * w)
        chanMask[size_t(channels[i] / 8)] |= uchar(1 << (channels[i] % 8));
    std::vector<uchar> levelMask = chanMask, refMask = chanMask;
    if (iPulseType == 2 || label.type != CHINFO::kChannel) std::fill(levelMask.begin(), levelMask.end(), 0);
    if (iPulseType == 1 || iPulseType == 2) std::fill(refMask.begin(), refMask.end(), 0);
    const quint64 t0 = quint64(SearchReferenceTime(iRefCursor));
    const qint64 e = StartRecord(s, t0);
    qint64 v = e;
    if (fMoveRight) {
      if (s.TimeStampAt(e) <= t0 && e >= count - 1) {
        ShowMainWindowMessage(this, tr("Search reached the end of waveform!"));
        return;
      }
      if (s.TimeStampAt(e) > t0 && e > 0) v = e - 1;
    } else if (s.TimeStampAt(e) < t0) {
      v = qMin(e + 1, count - 1);
    } else if (e == 0) {
      ShowMainWindowMessage(this, tr("Search reached the beginning of waveform!"));
      return;
    }
    std::vector<uchar> prev(size_t(w), 0), cur(size_t(w), 0), level(size_t(w), 0);
    Masked(s, v, chanMask, &prev);
    int transitions = 0;
    qint64 lastTransition = 0;
    for (const int step = fMoveRight ? 1 : -1; v >= 0 && v < count && placed < iCursorCount; v += step) {
      // Records where the label's channels stay as they were cost one compare.
      if (MaskedEquals(s, v, chanMask, prev)) continue;
      Masked(s, v, chanMask, &cur);
      const qint64 at = fMoveRight ? v : v + 1;
      const qint64 t = qint64(s.TimeStampAt(qMin(at, count - 1)));
      ++transitions;
      for (int i = 0; i < w; ++i) level[size_t(i)] = cur[size_t(i)] & levelMask[size_t(i)];
      if (transitions >= 2 && (level != refMask || iPulseType == 2)) {
        const qint64 width = fMoveRight ? t - lastTransition : lastTransition - t;
        if (meets(width)) PlaceSearchCursor(iCursor, &placed, fMoveRight ? lastTransition : t);
      }
      lastTransition = t;
      prev.swap(cur);
    }
  }
  EndCursorSearch(iCursor, placed, iCursorCount, fMoveRight);
}

void WaveformArea::onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                           int iLabel, QString strText) {
  m_fCursorMoveResult = false;
  if (RefuseEmptySearch(iCursor)) return;
  WaveformDecoder* d = iLabel >= 0 && iLabel < m_Rows.count ? m_Rows.decoders[iLabel] : nullptr;
  if (!d || !d->HasResults()) {
    ShowMainWindowMessage(this, tr("Decoder is not available!"));
    emit sig_CursorMoved_WithIdx(iCursor);
    return;
  }
  // The decoder's results in time order, each as long as its format byte says.
  uint total = 0;
  const uchar* format = d->ResultFormatBytes(&total);
  std::vector<uint> positions;
  for (uint pos = 0; format && pos < total && (format[pos] & 0x1F) != 0; pos += format[pos] & 0x1F)
    positions.push_back(pos);
  qint64 t = SearchReferenceTime(iRefCursor);
  int placed = 0;
  while (placed < iCursorCount) {
    qint64 found = -1;
    if (fMoveRight) {
      for (uint pos : positions) {
        const qint64 rt = qint64(d->ResultTime(pos));
        if (rt > t && d->ResultShortText(pos).contains(strText)) {
          found = rt;
          break;
        }
      }
    } else {
      for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        const qint64 rt = qint64(d->ResultTime(*it));
        if (rt < t && d->ResultShortText(*it).contains(strText)) {
          found = rt;
          break;
        }
      }
    }
    if (found < 0) break;
    PlaceSearchCursor(iCursor, &placed, found);
    t = found;
  }
  if (placed < iCursorCount) {
    ShowMainWindowMessage(this, tr("No more search result in the waveform!"));
    if (placed > 0) GotoTimestamp(quint64(qMax<qint64>(0, m_CursorInfo.time[iCursor])), false);
    update();
    return;
  }
  m_fCursorMoveResult = true;
  emit sig_CursorMoved();
  emit sig_CursorUpdate(&m_CursorInfo);
  GotoTimestamp(quint64(qMax<qint64>(0, m_CursorInfo.time[iCursor])), false);
  update();
}
