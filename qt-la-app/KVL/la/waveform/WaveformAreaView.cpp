// Time scale and display range of the waveform area; the pointer's part is WaveformPointerInput's.
#include "la/waveform/WaveformArea.h"

#include "la/waveform/WaveformPointerInput.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformPageLink.h"
#include "la/waveform/WaveformTimeScale.h"

#include <QScrollBar>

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
  RelayoutLabels();
}

void WaveformArea::SetDisplayRange(qint64 start, qint64 width) {
  m_View.SetRange(start, width, m_Layout.waveform.width());
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

int WaveformArea::HitTestCursor(const QPoint& pos) const {
  return WaveformPointerInput::HitTestCursor(*this, pos);
}

void WaveformArea::SnapCursorToEdge(const QPoint& pos, int cursor) {
  WaveformPointerInput(*this).SnapCursorToEdge(pos, cursor);
}

int WaveformArea::HitTestLabelRow(int y, int* channel) const {
  return WaveformPointerInput::HitTestLabelRow(*this, y, channel);
}

void WaveformArea::StepAnalogScale(int row, int steps) {
  WaveformPointerInput(*this).StepAnalogScale(row, steps);
}

void WaveformArea::DragAnalogOffset(int row, const QPoint& mouse) {
  WaveformPointerInput(*this).DragAnalogOffset(row, mouse);
}

int WaveformArea::HitTestAnalogMarker(const QPoint& mouse) const {
  return WaveformPointerInput::HitTestAnalogMarker(*this, mouse);
}

void WaveformArea::ScrollLabelsByWheel(int steps) { WaveformPointerInput(*this).ScrollLabelsByWheel(steps); }
