// The 26 cursors of the waveform area: adding, deleting, the trigger
// cursor and its re-basing after a capture, and the tool bar's "Move to"
// targets. The searches that place cursors are WaveformAreaCursorSearch's.
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"

#include <QAction>
#include <QReadLocker>

#include <vector>

namespace {
constexpr int kTriggerCursor = 19;
constexpr int kMoveToCursorBase = 4096;
}  // namespace

void WaveformArea::onAddNewCursor() {
  int i = 0;
  while (i < CURSOR_INFO::kCount && m_CursorInfo.enabled[i]) ++i;
  if (i == CURSOR_INFO::kCount) return;
  const int plot = qMax(1, m_Layout.waveform.width());
  // Fifteen pixels of the current zoom.
  const qint64 step = qint64(double(m_View.width) / plot * 15);
  qint64 t = (i == 0 ? m_View.start : m_CursorInfo.time[i - 1]) + step;
  if (t > m_View.lastTimestamp) t = m_View.start + m_View.width / 2;
  m_CursorInfo.time[i] = t;
  m_CursorInfo.enabled[i] = true;
  emit sig_CursorUpdate(&m_CursorInfo);
  update();
}

void WaveformArea::onDelCursor(int iCursorIdx) {
  if (iCursorIdx == -1) {
    m_iCurCursor = 0;
    for (bool& on : m_CursorInfo.enabled) on = false;
  } else {
    if (iCursorIdx < 0 || iCursorIdx >= CURSOR_INFO::kCount) return;
    if (iCursorIdx == m_iCurCursor) m_iCurCursor = 0;
    if (!m_CursorInfo.enabled[iCursorIdx]) return;
    m_CursorInfo.enabled[iCursorIdx] = false;
  }
  emit sig_CursorUpdate(&m_CursorInfo);
  update();
}

void WaveformArea::onTrigCursorPosChanged(qulonglong i64TrigPos, bool fTrigValid) {
  m_CursorInfo.enabled[kTriggerCursor] = true;
  if (fTrigValid) {
    m_i64PrevTrigPos = m_CursorInfo.time[kTriggerCursor];
    m_CursorInfo.time[kTriggerCursor] = qint64(i64TrigPos);
    m_i64TrigPos = qint64(i64TrigPos);
  } else {
    QReadLocker lock(&m_pWfmData->lock);
    const qint64 n = m_pWfmData->Count();
    if (n > 0) {
      m_CursorInfo.time[kTriggerCursor] = qint64(m_pWfmData->TimeStampAt(n - 1));
      m_i64TrigPos = m_CursorInfo.time[kTriggerCursor];
    }
  }
  m_fTrigValid = fTrigValid;
  m_fRedrawAll = true;
  update();
}

void WaveformArea::RebaseCursorsOnTrigger() {
  if (!m_fTrigValid) return;
  const qint64 delta = m_i64PrevTrigPos - m_i64TrigPos;
  // "Z" keeps its absolute time: it marks a place in any capture.
  for (int i = 0; i < CURSOR_INFO::kCount - 1; ++i) {
    if (i == kTriggerCursor) continue;
    qint64& t = m_CursorInfo.time[i];
    if (t != 0 && t > delta) t -= delta;
  }
  const qint64 prev = m_i64PrevTrigPos;
  if (prev >= m_View.start && prev <= m_View.start + m_View.width) {
    const qint64 offset = prev - m_View.start;
    const qint64 trig = m_CursorInfo.time[kTriggerCursor];
    m_View.start = trig < offset ? 0 : trig - offset;
    m_fRedrawAll = true;
    update();
    emit sig_DisplayRangeChange();
  } else {
    GotoTimestamp(quint64(qMax<qint64>(0, m_i64TrigPos)), false);
  }
}

void WaveformArea::onSetCenterTimeStamp(qulonglong ui64TimeStamp) { GotoTimestamp(ui64TimeStamp, true); }

void WaveformArea::onSetSearchTimeStamp(qulonglong ui64TimeStamp) {
  GotoTimestamp(ui64TimeStamp, false);
  on_SetLivePlay(false);
}

void WaveformArea::onMoveToAction(QAction* pAction) {
  if (!pAction) return;
  const int data = pAction->data().toInt();
  qint64 target = -1;
  {
    QReadLocker lock(&m_pWfmData->lock);
    const WfmDataStore& s = *m_pWfmData;
    const qint64 count = s.Count();
    if (count < 2) {
      lock.unlock();
      ShowMainWindowMessage(this, tr("Waveform is empty!"));
      return;
    }
    switch (data) {
      case 0:
        target = 0;
        break;
      case 1:
        target = qint64(s.TimeStampAt(1));
        break;
      case 3:
        target = qint64(s.TimeStampAt(count - 1));
        break;
      case 4:
        target = qint64(s.TimeStampAt(count - 2));
        break;
      case 6:
        target = m_fTrigValid ? m_i64TrigPos : 0;
        break;
      case 2:
      case 5: {
        QByteArray mask(s.recordBytes, '\0');
        if (!GetSelectedChannelMask(&mask)) {
          lock.unlock();
          ShowMainWindowMessage(this, tr("No Channel Label Selected!"));
          return;
        }
        const bool forward = data == 2;
        const int w = s.recordBytes;
        const uchar* m = reinterpret_cast<const uchar*>(mask.constData());
        std::vector<uchar> ref(size_t(w), 0);
        const uchar* r0 = s.SampleAt(forward ? 0 : count - 1);
        for (int i = 0; i < w; ++i) ref[size_t(i)] = r0[i] & m[i];
        qint64 found = -1;
        for (qint64 v = forward ? 1 : count - 2; v >= 0 && v < count && found < 0; v += forward ? 1 : -1) {
          const uchar* p = s.SampleAt(v);
          for (int i = 0; i < w; ++i)
            if ((p[i] & m[i]) != ref[size_t(i)]) {
              found = v;
              break;
            }
        }
        if (found < 0) {
          lock.unlock();
          ShowMainWindowMessage(this, forward ? tr("Search reached the end of waveform!")
                                              : tr("Search reached the beginning of waveform!"));
          return;
        }
        target = qint64(s.TimeStampAt(found));
        break;
      }
      default:
        if (data >= kMoveToCursorBase && data < kMoveToCursorBase + CURSOR_INFO::kCount)
          target = m_CursorInfo.time[data - kMoveToCursorBase];
        break;
    }
  }
  if (target < 0) return;
  GotoTimestamp(quint64(target), false);
}
