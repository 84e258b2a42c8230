// Time scale, display range and cursor placement of the waveform area.
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/SampleSearch.h"
#include "la/waveform/WaveformPageLink.h"
#include "la/waveform/WaveformTimeScale.h"

#include <QScrollBar>

#include <cmath>

int WaveformArea::TimeToX(quint64 t) const { return m_View.TimeToX(t, m_Layout.waveform); }

quint64 WaveformArea::XToTime(int x) const { return m_View.XToTime(x, m_Layout.waveform); }

bool WaveformArea::SetTimePerDiv(quint64 psPerDiv) {
  if (!m_pPageLink) return false;
  const qint64 rate = m_pPageLink->MaxSampleRate();
  const qint64 period = rate > 0 ? 1000000000000LL / rate : 0;
  const int index = WaveformTimeScale::FirstTimeDivIndexAtLeast(psPerDiv);
  if (index < 0 || index == m_View.timeDivIdx) return true;
  if (index >= 50) return false;
  if (m_View.maxTimeDivIdx < 0) UpdateMaxTimeDivIdx();
  if (m_View.maxTimeDivIdx != 0 && index >= m_View.maxTimeDivIdx) return false;
  if (quint64(period / 100) >= WaveformTimeScale::TimeDivValue(index)) return false;
  m_View.TakeTimeDiv(index, m_Layout.waveform.width());
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
  return true;
}

qint64 WaveformArea::UpdateMaxTimeDivIdx() {
  const qint64 n = m_pWfmData->Count();
  return m_View.UpdateMaxTimeDivIdx(m_Layout.waveform.width(), n,
                                    n > 0 ? qint64(m_pWfmData->TimeStampAt(n - 1)) : 0, m_fStopRequest);
}

bool WaveformArea::SaveViewState(int flags) {
  m_View.Save(flags);
  return true;
}

bool WaveformArea::RestoreViewState(int flags) {
  const bool restored = m_View.Restore(flags, m_Layout.waveform.width());
  if ((flags & 1) && m_View.savedTimeDivIdx >= 0) m_fRedrawAll = true;
  if (!restored) return false;
  update();
  emit sig_DisplayRangeChange();
  return true;
}

bool WaveformArea::GotoCursor(int cursor) {
  if (cursor < 0 || cursor >= CURSOR_INFO::kCount) return false;
  if (!m_CursorInfo.enabled[cursor]) return true;
  m_View.CenterOn(m_CursorInfo.time[cursor], m_pWfmData->Count() != 0);
  update();
  emit sig_DisplayRangeChange();
  return true;
}

void WaveformArea::GotoTimestamp(quint64 t, bool addCursor) {
  const qint64 n = m_pWfmData->Count();
  const qint64 first = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  if (qint64(t) < first) t = quint64(first);
  m_View.Reveal(qint64(t), first);
  if (m_fHighlightFound) {
    m_fHighlightShown = true;
    m_i64HighlightTime = qint64(t);
  }
  if (addCursor) {
    bool present = false;
    for (int i = 0; i < CURSOR_INFO::kCount; ++i)
      present = present || (m_CursorInfo.enabled[i] && m_CursorInfo.time[i] == qint64(t));
    for (int i = 0; i < CURSOR_INFO::kCount && !present; ++i) {
      if (m_CursorInfo.enabled[i]) continue;
      m_CursorInfo.enabled[i] = true;
      m_CursorInfo.time[i] = qint64(t);
      emit sig_CursorUpdate(&m_CursorInfo);
      break;
    }
  }
  update();
  emit sig_DisplayRangeChange();
}

int WaveformArea::HitTestCursor(const QPoint& pos) const {
  const int R = m_Layout.waveform.right();
  int column[CURSOR_INFO::kCount];
  for (int i = 0; i < CURSOR_INFO::kCount; ++i)
    column[i] = m_View.ClampedColumn(m_CursorInfo.time[i], m_Layout.waveform);
  const int barBottom = m_Layout.header.bottom();
  if (pos.y() > barBottom) {
    for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
      if (m_CursorInfo.enabled[i] && column[i] != R && qAbs(column[i] - pos.x()) <= 1) return i;
    }
    return -1;
  }
  int X = -1;
  for (int i = 0; i < CURSOR_INFO::kCount && X < 0; ++i) {
    if (m_CursorInfo.enabled[i] && qAbs(column[i] - pos.x()) <= 4) X = column[i];
  }
  if (X < 0) return -1;
  int shared[9];
  int count = 0;
  for (int i = 0; i < CURSOR_INFO::kCount && count < 9; ++i) {
    if (m_CursorInfo.enabled[i] && column[i] == X) shared[count++] = i;
  }
  int k = count * (pos.y() - barBottom + 18) / 18;
  k = qBound(0, k, qMin(8, count - 1));
  return shared[k];
}

void WaveformArea::SnapCursorToEdge(const QPoint& pos, int cursor) {
  if (cursor < 0 || cursor >= CURSOR_INFO::kCount) return;
  const int L = m_Layout.waveform.left();
  qint64 e = pos.x() < L ? m_View.start : qint64(XToTime(pos.x()));
  m_iCurCursor = cursor;
  int channel = -1;
  const int row = HitTestLabelRow(pos.y(), &channel);
  const qint64 n = m_pWfmData->Count();
  if (row >= 0 && n > 0 && channel >= 0 && channel < 4096) {
    QReadLocker locker(&m_pWfmData->lock);
    const quint64 left = XToTime(qMax(L, pos.x() - 5));
    const quint64 right = XToTime(pos.x() + 5);
    qint64 a = SampleSearch::FindSampleIndex(m_pWfmData.get(), 0, n - 1, left);
    const qint64 b = SampleSearch::FindSampleIndex(m_pWfmData.get(), 0, n - 1, right);
    a = m_pWfmData->TimeStampAt(n - 1) < left ? 0 : qMax<qint64>(0, a - 1);
    WaveDrawContext ctx;
    ctx.store = m_pWfmData.get();
    LogicRowPainter logic(ctx);
    qint64 best = -1;
    int previous = logic.Bit(a, channel);
    for (qint64 i = a + 1; i <= qMin(b + 1, n - 1); ++i) {
      const int bit = logic.Bit(i, channel);
      if (bit != previous) {
        const qint64 t = qint64(m_pWfmData->TimeStampAt(i));
        if (best < 0 || qAbs(t - e) < qAbs(best - e)) best = t;
      }
      previous = bit;
    }
    if (best >= 0 && qAbs(TimeToX(quint64(best)) - pos.x()) <= 5) e = best;
  }
  m_CursorInfo.time[cursor] = e;
  m_CursorInfo.enabled[cursor] = true;
  emit sig_CursorMoved();
  emit sig_CursorMoved_WithIdx(cursor);
  update();
}

void WaveformArea::UpdateScrollBars(bool keepEnabled) {
  int maximum = 0, position = 0;
  if (m_pWfmData->Count() > 0)
    m_View.ScrollBarPosition(qint64(m_pWfmData->TimeStampAt(0)), &maximum, &position);
  if (m_pHScroll->maximum() != maximum || m_pHScroll->minimum() != 0 || m_pHScroll->value() != position) {
    const bool blocked = m_pHScroll->blockSignals(true);
    m_pHScroll->setRange(0, maximum);
    m_pHScroll->setPageStep(1);
    m_pHScroll->setValue(position);
    m_pHScroll->blockSignals(blocked);
  }
  if (!keepEnabled) m_pHScroll->setEnabled(maximum != 0);
  int total = m_Rows.count + 50 - m_Layout.labelPanel.height();
  for (int r = 0; r < m_Rows.count; ++r) total += m_Rows.labels[r].height;
  total = qMax(0, total);
  if (m_pVScroll->maximum() != total) {
    // A list scrolled to its end stays there when the view shrinks (a
    // report view opening under it), so its last row stays in sight.
    const bool atEnd = m_pVScroll->maximum() > 0 && m_pVScroll->value() == m_pVScroll->maximum();
    m_pVScroll->setRange(0, total);
    if (atEnd) m_pVScroll->setValue(total);
  }
  if (!keepEnabled) {
    m_pVScroll->setEnabled(total > 0);
    PlaceButtons();
  }
}

void WaveformArea::SetDisplayRange(qint64 start, qint64 width) {
  m_View.SetRange(start, width, m_Layout.waveform.width());
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}
