// The pointer and the wheel on the waveform area: panning with inertia,
// wheel zoom, dragging cursors and analog offsets, selecting, moving,
// resizing and combining label rows, resizing the columns, and the right
// button's drag and menus.
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"
#include "la/settings/LaBusSetting.h"
#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPageLink.h"
#include "la/waveform/WaveformTimeScale.h"
#include "widgets/ChannelLabel.h"

#include <QGestureEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstring>

namespace {

constexpr int kMinRowHeight = 10;
constexpr int kMaxRowHeight = 700;
constexpr int kMinLabelColumn = 75;
constexpr int kMaxLabelColumn = 500;
constexpr int kMinColumn = 35;
constexpr int kMaxColumn = 250;
constexpr int kNotch = 120;

}  // namespace

int WaveformArea::RowUnder(int y) const {
  for (int r = 0; r < m_Rows.count; ++r) {
    const int top = RowTop(r);
    if (y >= top && y < top + m_Rows.labels[r].height + 1) return r;
  }
  return -1;
}

QRect WaveformArea::TimeDivBox() const {
  return QRect(QPoint(m_Layout.labelPanel.left(), m_Layout.header.top()),
               QPoint(m_Layout.waveform.left() - 1, m_Layout.ruler.top() - 1));
}

QRect WaveformArea::CaptionStrip() const {
  return QRect(m_Layout.labelPanel.left(), m_Layout.hScrollBar.top(), m_Layout.labelPanel.width(),
               m_Layout.hScrollBar.height());
}

quint64 WaveformArea::PsPerSample() const {
  const qint64 rate = m_pPageLink ? m_pPageLink->MaxSampleRate() : 0;
  return rate > 0 ? quint64(1000000000000LL / rate) : 0;
}

void WaveformArea::mousePressEvent(QMouseEvent* event) {
  if (IsCapturing() && !m_fLiveMode) return;
  m_fDragBoxShown = false;
  if (event->button() == Qt::LeftButton && !m_fRBtnDrag)
    LeftPress(event);
  else if (event->button() == Qt::RightButton && !m_fPanning)
    RightPress(event);
  update();
}

void WaveformArea::LeftPress(QMouseEvent* event) {
  const QPoint pos = event->pos();
  emit sig_CloseChSetting();
  if (m_iNoteAddState == 1 && m_Layout.waveform.contains(pos)) {
    m_ptNoteCorner[0] = m_ptNoteCorner[1] = pos;
    m_iNoteAddState = 2;
    emit sig_SetLivePlay(false);
    setCursor(Qt::CrossCursor);
    return;
  }
  m_ptLast = m_ptPrev = pos;
  m_iDragCursor = HitTestCursor(pos);
  int selectRow = -1;
  bool clearDrag = false;
  if (m_iDragCursor != -1) {
    m_iCurCursor = m_iDragCursor;
    setCursor(pos.y() <= m_Layout.ruler.bottom() ? Qt::ClosedHandCursor : Qt::SplitHCursor);
  } else if (TimeDivBox().contains(pos)) {
    if (!IsCapturing()) {
      BuildTimeDivMenu();
      if (!m_pTimeDivMenu->isEmpty())
        m_pTimeDivMenu->popup(mapToGlobal(QPoint(m_Layout.labelPanel.left(), m_Layout.ruler.top())));
    }
  } else if (m_Layout.firstSeparator.contains(pos)) {
    m_fLabelColResize = true;
    setCursor(Qt::SizeHorCursor);
  } else if (m_Layout.labelPanel.contains(pos)) {
    for (int r = 0; r < m_Rows.count && m_iRowResize < 0; ++r) {
      const int bottom = RowTop(r) + m_Rows.labels[r].height;
      if (pos.y() >= bottom - 4 && pos.y() <= bottom + 6) m_iRowResize = r;
    }
    if (m_iRowResize >= 0) {
      setCursor(Qt::SplitVCursor);
    } else {
      const int r = RowUnder(pos.y());
      ChannelLabel* widget = r >= 0 && r < int(m_LabelWidgets.size()) ? m_LabelWidgets[size_t(r)] : nullptr;
      const QPoint inPanel = pos - m_Layout.labelPanel.topLeft();
      if (r < 0) {
        m_Rows.selected.reset();
        m_Rows.selectedRow = -1;
      } else if (widget && widget->HasTriangle && widget->HitsTriangle(inPanel)) {
        CHINFO& c = m_Rows.labels[r];
        const bool expanded = !(c.flags & CHINFO::kFlagExpanded) && IsLabelExpandable(r);
        c.flags = expanded ? (c.flags | CHINFO::kFlagExpanded) : (c.flags & ~CHINFO::kFlagExpanded);
        m_fRedrawAll = true;
        RelayoutLabels();
        clearDrag = true;
      } else if (widget && widget->HitsAdvancedIcon(inPanel) && IsCapturing()) {
        RefuseEditWhileCapturing();
        clearDrag = true;
      } else if (widget && widget->HitsAdvancedIcon(inPanel) && !IsDecodeRunning()) {
        SelectOnly(r);
        if (m_Rows.labels[r].type == CHINFO::kProtocol) {
          onbnProtocolSettingClicked();
        } else if (m_Rows.labels[r].type == CHINFO::kBus) {
          CHINFO edited;
          std::memset(static_cast<void*>(&edited), 0, sizeof edited);
          edited.Assign(&m_Rows.labels[r]);
          LaBusSetting dialog(&edited, m_iChannelCount, m_iPodCount, m_fChMapping, this);
          if (dialog.exec() == 1) onLabelUpdate(&edited);
          edited.FreeChannels();
        }
        clearDrag = true;
        selectRow = -2;
      } else {
        m_fClickInLabel = true;
        selectRow = r;
      }
      const int last =
          m_Rows.count > 0 ? RowTop(m_Rows.count - 1) + m_Rows.labels[m_Rows.count - 1].height : 0;
      setCursor(pos.y() <= last ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
  } else if ([&] {
               for (int c = 0; c < WaveformLayout::kColumns; ++c) {
                 if (m_fShowColumn[c] && m_Layout.columnSeparator[c].contains(pos)) {
                   m_iColResize = c;
                   return true;
                 }
               }
               return false;
             }()) {
    setCursor(Qt::SizeHorCursor);
  } else if ((m_iDragAnalog = HitTestAnalogMarker(pos)) >= 0) {
    selectRow = m_iDragAnalog;
  } else if (m_Layout.ruler.contains(pos)) {
    emit sig_UpdateTimeStamp(XToTime(pos.x()), true);
  } else if (m_Layout.waveform.contains(pos)) {
    int channel = -1;
    if ((event->modifiers() & Qt::ShiftModifier) && HitTestLabelRow(pos.y(), &channel) == CHINFO::kDso) {
      m_fDsoPhaseDrag = true;
    } else {
      m_fPanning = true;
    }
    setMouseTracking(true);
    setCursor(Qt::ClosedHandCursor);
    m_NewtonTimer.stop();
    m_ptPanPress = pos;
    m_iLastMoveMs = 0;
    m_PanClock.restart();
  } else if (m_fShowColumn[0] && m_Layout.column[0].contains(pos) && RowUnder(pos.y()) < 0) {
    m_Rows.selected.reset();
    m_Rows.selectedRow = -1;
  }
  if (selectRow >= 0 && IsLabelEditPage()) LabelSelectionStep(selectRow, event->modifiers());
  if (clearDrag) {
    m_fDragLabels = m_fDragMoved = false;
    m_iDragSrcLabel = -1;
  }
  if (m_iPageType == 2) {
    m_fDragLabels = m_fDragMoved = false;
    m_iDragSrcLabel = -1;
  }
}

void WaveformArea::LabelSelectionStep(int row, Qt::KeyboardModifiers modifiers) {
  const int focus = m_Rows.selectedRow;
  if (focus >= 0 && focus < m_Rows.count && (modifiers & Qt::ShiftModifier)) {
    m_fDragLabels = true;
    m_fDragMoved = false;
    m_iDragSrcLabel = row;
    m_Rows.selected.reset();
    for (int r = qMin(focus, row); r <= qMax(focus, row); ++r) m_Rows.selected.set(size_t(r));
  } else if (focus >= 0 && focus < m_Rows.count && (modifiers & Qt::ControlModifier)) {
    m_fDragLabels = true;
    m_fDragMoved = false;
    m_iDragSrcLabel = row;
    m_Rows.selected.flip(size_t(row));
    m_Rows.selectedRow = row;
  } else if (m_Rows.selected.test(size_t(row))) {
    m_fDragLabels = true;
    m_fDragMoved = false;
    m_iDragSrcLabel = row;
  } else {
    SelectOnly(row);
  }
  RelayoutLabels();
}

void WaveformArea::RightPress(QMouseEvent* event) {
  const QPoint pos = event->pos();
  if (m_Layout.waveform.contains(pos)) {
    if (RowUnder(pos.y()) < 0) return;
    m_fRBtnDrag = true;
    m_i64RBtnStart = m_i64RBtnEnd = qint64(XToTime(pos.x()));
    m_ptRBtnPress = m_ptRBtnCur = pos;
  } else if (m_Layout.labelPanel.contains(pos)) {
    const int r = RowUnder(pos.y());
    if (r >= 0 && !m_Rows.selected.test(size_t(r))) SelectOnly(r);
    RelayoutLabels();
    ShowRightButtonMenu(mapToGlobal(pos), 0);
  } else if (CaptionStrip().contains(pos)) {
    ShowRightButtonMenu(mapToGlobal(pos), 2);
  } else if (m_fShowColumn[2] && m_Layout.column[2].contains(pos)) {
    OpenTriggerSettings();
  }
}

void WaveformArea::OpenTriggerSettings() {
  if (m_iPageType == 2) return;
  const int kind = m_pPageLink ? m_pPageLink->TriggerType() : 0;
  emit sig_OpenTrigSettingDlg(kind == 0 ? 2 : kind);
}

void WaveformArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->pos();
  m_ptLast = pos;
  const QRect& panel = m_Layout.labelPanel;
  if (pos.y() >= panel.top() && pos.y() <= panel.bottom()) m_VScrollTimer.stop();
  const int dx = pos.x() - m_ptPrev.x();
  const double psPerPixel = double(m_View.width) / qMax(1, m_Layout.waveform.width());
  const qint64 n = m_pWfmData->Count();
  const qint64 first = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  const qint64 end = m_View.lastTimestamp;
  if (m_iNoteAddState == 2) {
    m_ptNoteCorner[1] = pos;
    setCursor(Qt::CrossCursor);
    update();
  } else if (m_fDsoPhaseDrag) {
    m_i64DsoStackDelay += qint64(psPerPixel * dx);
    emit sig_UpdateDsoStackInfo(m_i64DsoStackDelay);
    m_fRedrawAll = true;
    update();
  } else if (m_fPanning) {
    emit sig_SetLivePlay(false);
    const qint64 shift = qint64(psPerPixel * dx);
    m_iLastMoveMs = m_PanClock.elapsed();
    qint64 start = (m_View.start < shift && shift > 0) ? first : m_View.start - shift;
    if (end < m_View.width / 2)
      start = first;
    else
      start = qMin(start, end - m_View.width / 2);
    m_View.start = start;
    m_fRedrawAll = true;
    update();
    emit sig_DisplayRangeChange();
  } else if (m_iRowResize >= 0 && m_iRowResize < m_Rows.count) {
    int h = m_Rows.labels[m_iRowResize].height + (pos.y() - m_ptPrev.y());
    if (h >= kMinRowHeight) {
      h = qMin(h, kMaxRowHeight);
      m_Rows.labels[m_iRowResize].height = h;
      for (int r = 0; r < m_Rows.count; ++r) {
        if (m_Rows.selected.test(size_t(r))) m_Rows.labels[r].height = h;
      }
      m_fRedrawAll = true;
      RelayoutLabels();
    }
  } else if (m_fLabelColResize || m_iColResize >= 0) {
    if (m_fLabelColResize) {
      m_Layout.labelPanel.setWidth(
          qBound(kMinLabelColumn, m_Layout.labelPanel.width() + dx, kMaxLabelColumn));
    } else {
      const int w = m_Layout.column[m_iColResize].width() + dx;
      if (w >= kMinColumn) m_Layout.column[m_iColResize].setWidth(qMin(w, kMaxColumn));
    }
    RecalcLayout(true);
    RelayoutLabels();
    update();
  } else if (m_iDragCursor >= 0) {
    SnapCursorToEdge(pos, m_iDragCursor);
  } else if (m_iDragAnalog >= 0) {
    DragAnalogOffset(m_iDragAnalog, pos);
  } else if (m_fClickInLabel) {
    m_fDragLabels = true;
    m_fDragMoved = true;
    if (pos.y() < panel.top() || pos.y() > panel.bottom()) {
      if (!m_VScrollTimer.isActive()) m_VScrollTimer.start(100);
    }
    if (IsDecodeRunning() || pos.x() < panel.left() || pos.x() > panel.right()) {
      setCursor(Qt::ArrowCursor);
    } else {
      const int r = RowUnder(pos.y());
      const bool middle =
          r >= 0 && pos.y() > RowTop(r) + 4 && pos.y() < RowTop(r) + m_Rows.labels[r].height - 4;
      if (middle)
        setCursor(OptionInt(22, 1) ? QCursor(QPixmap("://Cursor//res//Cursor//Cur_Combine.png")) : QCursor());
      else
        setCursor(QCursor(QPixmap("://Cursor//res//Cursor//Cur_Insert.png")));
    }
  } else if (m_fRBtnDrag) {
    const QRect& w = m_Layout.waveform;
    m_ptRBtnCur = QPoint(qBound(w.left(), pos.x(), w.right()), qBound(w.top(), pos.y(), w.bottom()));
    m_i64RBtnEnd = qint64(XToTime(m_ptRBtnCur.x()));
    m_fDragBoxShown = true;
    update();
  } else {
    HoverPointer(pos);
  }
  m_pHScroll->setAttribute(Qt::WA_TransparentForMouseEvents, !m_Layout.hScrollBar.contains(pos));
  // The note button lies over the plot: it takes the pointer only where it is.
  const bool onNoteButton = m_pNoteBtn->isVisible() && m_pNoteBtn->geometry().contains(pos);
  m_pNoteBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !onNoteButton);
  if (onNoteButton) setCursor(Qt::PointingHandCursor);
  m_ptPrev = pos;
}

void WaveformArea::HoverPointer(const QPoint& pos) {
  const QRect& panel = m_Layout.labelPanel;
  bool separator = m_Layout.firstSeparator.contains(pos);
  for (int c = 0; c < WaveformLayout::kColumns; ++c)
    separator = separator || (m_fShowColumn[c] && m_Layout.columnSeparator[c].contains(pos));
  if (HitTestAnalogMarker(pos) >= 0) {
    setCursor(QCursor(QPixmap("://Cursor//res//Cursor//curud.cur")));
  } else if (HitTestCursor(pos) >= 0) {
    setCursor(pos.y() <= m_Layout.ruler.bottom() ? Qt::OpenHandCursor : Qt::SplitHCursor);
  } else if (separator) {
    setCursor(Qt::SizeHorCursor);
  } else if (panel.contains(pos)) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    for (int r = 0; r < m_Rows.count; ++r) {
      const int bottom = RowTop(r) + m_Rows.labels[r].height;
      if (pos.y() >= bottom - 4 && pos.y() <= bottom + 6) {
        shape = Qt::SplitVCursor;
        break;
      }
    }
    if (shape == Qt::ArrowCursor && RowUnder(pos.y()) >= 0) shape = Qt::PointingHandCursor;
    setCursor(shape);
  } else if (m_Layout.hScrollBar.contains(pos) ||
             pos.x() >= m_Layout.waveform.right() - m_Layout.vScrollBar.width() / 3) {
    setCursor(Qt::ArrowCursor);
  } else if (m_Layout.waveform.contains(pos)) {
    setCursor(Qt::OpenHandCursor);
  } else if (m_Layout.ruler.contains(pos)) {
    setCursor(Qt::PointingHandCursor);
  } else {
    setCursor(Qt::ArrowCursor);
  }
}

void WaveformArea::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (IsCapturing() && !m_fLiveMode) return;
  if (event->button() == Qt::LeftButton)
    LeftRelease(event);
  else if (event->button() == Qt::RightButton)
    RightRelease(event);
}

void WaveformArea::LeftRelease(QMouseEvent* event) {
  const QPoint pos = event->pos();
  m_VScrollTimer.stop();
  if (m_iNoteAddState == 2) {
    m_ptNoteCorner[1] = pos;
    m_iNoteAddState = 0;
    onFinishAddComment();
    setCursor(Qt::OpenHandCursor);
    update();
    return;
  }
  if (m_fDsoPhaseDrag) {
    m_fDsoPhaseDrag = false;
    setCursor(Qt::OpenHandCursor);
    m_fRedrawAll = true;
    emit sig_UpdateDsoStackInfo(m_i64DsoStackDelay);
    return;
  }
  if (m_fPanning) {
    m_fPanning = false;
    setCursor(Qt::OpenHandCursor);
    const qint64 T = m_PanClock.elapsed();
    const int dx = pos.x() - m_ptPanPress.x();
    if (!PanCoasts(T, dx, m_iLastMoveMs)) return;
    const double v = double(dx) / double(T);
    m_dbInertiaDir = v < 0 ? 1.0 : 0.0;
    m_dbInertiaSpeed = qAbs(v) * 0.5;
    m_dbInertiaDecay = m_dbInertiaSpeed * 5 / double(T);
    m_dbInertiaDecrement = 0.0005;
    m_NewtonTimer.start(50);
    return;
  }
  m_iRowResize = -1;
  m_fLabelColResize = false;
  m_iColResize = -1;
  m_iDragCursor = -1;
  m_iDragAnalog = -1;
  const QRect& panel = m_Layout.labelPanel;
  if (m_fDragLabels) {
    const bool modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!m_fDragMoved && m_iDragSrcLabel >= 0 && !modifiers) {
      m_Rows.selected.reset();
      m_Rows.selectedRow = -1;
    } else if (m_fDragMoved && pos.x() >= panel.left() && pos.x() <= panel.right()) {
      int insertAt = m_Rows.count;
      int onRow = -1;
      for (int r = 0; r < m_Rows.count; ++r) {
        const int top = RowTop(r);
        if (top + 4 >= pos.y()) {
          insertAt = r;
          break;
        }
        if (pos.y() < top + m_Rows.labels[r].height - 4) {
          onRow = r;
          break;
        }
      }
      if (!IsDecodeRunning() && !RefuseEditWhileCapturing()) {
        if (onRow >= 0) {
          if (OptionInt(22, 1)) MergeSelectedLabels(onRow);
        } else {
          MoveSelectedLabels(insertAt);
        }
      }
    }
    m_fDragLabels = m_fDragMoved = false;
    m_iDragSrcLabel = -1;
    m_fClickInLabel = false;
    setCursor(Qt::ArrowCursor);
    RelayoutLabels();
    return;
  }
  if (m_fClickInLabel) {
    m_fClickInLabel = false;
    const int r = m_Rows.selectedRow;
    if (m_Rows.selected.count() == 1 && r >= 0 && r < m_Rows.count && m_Rows.selected.test(size_t(r)) &&
        RowUnder(pos.y()) == r && panel.contains(pos) && !IsDecodeRunning())
      OpenChannelSetting(&m_Rows.labels[r], 1, nullptr, false);
  }
  RelayoutLabels();
}

void WaveformArea::RightRelease(QMouseEvent* event) {
  if (!m_fRBtnDrag) return;
  const QPoint pos = event->pos();
  if (m_i64RBtnStart != m_i64RBtnEnd && m_Layout.waveform.contains(pos) &&
      m_ptRBtnCur.x() != m_ptRBtnPress.x()) {
    const int lineHeight = fontMetrics().height() + 3;
    ShowRightButtonMenu(mapToGlobal(QPoint(pos.x(), m_ptRBtnPress.y() + lineHeight * 3)), 1);
  }
  m_fRBtnDrag = false;
}

bool WaveformArea::PanCoasts(qint64 elapsedMs, int dx, qint64 lastMoveMs) {
  // A short or slow pan, or one that paused before the release, stops where
  // it is; a flick coasts on and slows down.
  return elapsedMs >= 100 && qAbs(dx) >= 100 && elapsedMs - lastMoveMs <= 200;
}

void WaveformArea::onNewtonTimer() {
  const double d = m_dbInertiaDecay;
  m_dbInertiaDecay -= m_dbInertiaDecrement;
  const double pixels = d * 5000 + m_dbInertiaSpeed;
  const qint64 shift = qint64(double(m_View.width) / qMax(1, m_Layout.waveform.width()) * pixels);
  if (shift < 0) {
    m_NewtonTimer.stop();
    return;
  }
  const qint64 n = m_pWfmData->Count();
  const qint64 first = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  const qint64 end = m_View.lastTimestamp;
  qint64 start = m_View.start;
  if (m_dbInertiaDir == 0.0)
    start = start < shift ? first : start - shift;
  else
    start += shift;
  if (start < first) {
    m_NewtonTimer.stop();
    start = first;
  } else if (end < m_View.width / 2) {
    m_NewtonTimer.stop();
    start = first;
  } else if (start >= end - m_View.width / 2) {
    m_NewtonTimer.stop();
    start = end - m_View.width / 2 - 1;
  }
  m_View.start = start;
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

void WaveformArea::wheelEvent(QWheelEvent* event) {
  if (IsCapturing() && !m_fLiveMode) return;
  emit sig_SetLivePlay(false);
  m_fDragBoxShown = false;
  m_NewtonTimer.stop();
  int delta = event->angleDelta().y();
  if (delta == 0) delta = event->angleDelta().x();
  // A mouse wheel sends whole notches; a touchpad many small deltas that
  // together make one.
  m_iWheelRemainder += delta;
  const int steps = m_iWheelRemainder / kNotch;
  m_iWheelRemainder %= kNotch;
  event->accept();
  if (steps == 0) return;
  const QPoint pos = event->position().toPoint();
  const int analog = HitTestAnalogMarker(pos);
  if (analog >= 0)
    StepAnalogScale(analog, steps);
  else if (m_Layout.labelPanel.contains(pos))
    ScrollLabelsByWheel(steps);
  else
    ZoomByWheel(steps * kNotch, pos.x());
}

void WaveformArea::ZoomByWheel(int delta, int x) {
  if (!m_pPageLink || delta == 0) return;
  const quint64 psPerSample = PsPerSample();
  const int L = m_Layout.waveform.left();
  const double plotWidth = qMax(1, m_Layout.waveform.width());
  const double o = double(m_View.width) / plotWidth * (x - L);
  int index = m_View.timeDivIdx;
  if (delta < 0) {
    if (index >= 50) return;
    if (m_View.maxTimeDivIdx < 0 || (m_View.maxTimeDivIdx == 0 && m_pWfmData->Count() > 0))
      UpdateMaxTimeDivIdx();
    if (m_View.maxTimeDivIdx != 0 && index > m_View.maxTimeDivIdx) return;
    ++index;
  } else {
    if (WaveformTimeScale::TimeDivValue(index) <= psPerSample / 100) return;
    if (index <= 0) return;
    --index;
  }
  const qint64 span =
      qint64(plotWidth / m_View.divWidth * double(WaveformTimeScale::TimeDivValue(index)) + 0.5);
  const double nOffset = double(span) / plotWidth * (x - L);
  const qint64 end = m_View.lastTimestamp;
  qint64 start = m_View.start;
  if (end < span || (double(start) < nOffset - o && o < nOffset))
    start = 0;
  else if (double(start) + o - nOffset + double(span) / 2 > double(end))
    start = end - span / 2;
  else
    start = qint64(double(start) + o - nOffset);
  m_View.timeDivIdx = index;
  m_View.width = qMax<qint64>(1, span);
  m_View.start = qMax<qint64>(0, start);
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

void WaveformArea::onZoomBtnClicked() {
  ZoomByWheel(sender() == m_pZoomOutBtn ? -kNotch : kNotch, m_Layout.waveform.center().x());
}

void WaveformArea::onVScrollTimer() {
  const QRect& panel = m_Layout.labelPanel;
  int value = m_iVScrollPos;
  if (m_ptLast.y() < panel.top())
    value -= 20;
  else if (m_ptLast.y() > panel.bottom())
    value += 20;
  else
    return;
  if (value > m_pVScroll->minimum() && value < m_pVScroll->maximum()) m_pVScroll->setValue(value);
}

bool WaveformArea::event(QEvent* event) {
  if (event->type() == QEvent::Type(kStartDecodeEvent)) {
    if (!m_fStopRequest) StartDecode(-1);
    update();
    return true;
  }
  if (event->type() == QEvent::Gesture) {
    auto* gesture = static_cast<QGestureEvent*>(event);
    if (auto* pinch = static_cast<QPinchGesture*>(gesture->gesture(Qt::PinchGesture))) {
      m_fPanning = false;
      const QPoint centre = mapFromGlobal(pinch->centerPoint().toPoint());
      if (HitTestAnalogMarker(centre) < 0 && !m_Layout.labelPanel.contains(centre)) {
        if (pinch->state() == Qt::GestureStarted) m_dbPinchScale = pinch->totalScaleFactor();
        const qreal scale = pinch->totalScaleFactor();
        if (scale > m_dbPinchScale + 0.1 || scale < m_dbPinchScale - 0.1) {
          ZoomByWheel(scale > m_dbPinchScale ? kNotch : -kNotch, centre.x());
          m_dbPinchScale = scale;
        }
      }
    }
    gesture->accept();
    return true;
  }
  return QWidget::event(event);
}

void WaveformArea::enterEvent(QEvent* event) {
  QWidget::enterEvent(event);
  if (!IsCapturing() || m_fLiveMode) setMouseTracking(true);
}

void WaveformArea::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!m_fPanning && m_iRowResize < 0 && !m_fLabelColResize && m_iDragCursor < 0) setCursor(Qt::ArrowCursor);
  m_pHScroll->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setMouseTracking(false);
}
