#include "la/waveform/WaveformPointerInput.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/SampleSearch.h"
#include "la/waveform/WaveformArea.h"

#include <QReadLocker>
#include <QScrollBar>

#include <algorithm>

namespace {

// The 21 analog scales per division, 1000 to 5 000 000 000 in 1-2-5 steps.
const qint64 kAnalogScales[21] = {1000,       2000,       5000,      10000,     20000,     50000,
                                  100000,     200000,     500000,    1000000,   2000000,   5000000,
                                  10000000,   20000000,   50000000,  100000000, 200000000, 500000000,
                                  1000000000, 2000000000, 5000000000};

}  // namespace

int WaveformPointerInput::HitTestCursor(const WaveformArea& area, const QPoint& pos) {
  const int R = area.m_Layout.waveform.right();
  int column[CURSOR_INFO::kCount];
  for (int i = 0; i < CURSOR_INFO::kCount; ++i)
    column[i] = area.m_View.ClampedColumn(area.m_CursorInfo.time[i], area.m_Layout.waveform);
  const int barBottom = area.m_Layout.header.bottom();
  if (pos.y() > barBottom) {
    for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
      if (area.m_CursorInfo.enabled[i] && column[i] != R && qAbs(column[i] - pos.x()) <= 1) return i;
    }
    return -1;
  }
  int X = -1;
  for (int i = 0; i < CURSOR_INFO::kCount && X < 0; ++i) {
    if (area.m_CursorInfo.enabled[i] && qAbs(column[i] - pos.x()) <= 4) X = column[i];
  }
  if (X < 0) return -1;
  int shared[9];
  int count = 0;
  for (int i = 0; i < CURSOR_INFO::kCount && count < 9; ++i) {
    if (area.m_CursorInfo.enabled[i] && column[i] == X) shared[count++] = i;
  }
  int k = count * (pos.y() - barBottom + 18) / 18;
  k = qBound(0, k, qMin(8, count - 1));
  return shared[k];
}

void WaveformPointerInput::SnapCursorToEdge(const QPoint& pos, int cursor) {
  if (cursor < 0 || cursor >= CURSOR_INFO::kCount) return;
  const int L = a_.m_Layout.waveform.left();
  qint64 e = pos.x() < L ? a_.m_View.start : qint64(a_.XToTime(pos.x()));
  a_.m_iCurCursor = cursor;
  int channel = -1;
  const int row = HitTestLabelRow(a_, pos.y(), &channel);
  const qint64 n = a_.m_pWfmData->Count();
  if (row >= 0 && n > 0 && channel >= 0 && channel < 4096) {
    QReadLocker locker(&a_.m_pWfmData->lock);
    const quint64 left = a_.XToTime(qMax(L, pos.x() - 5));
    const quint64 right = a_.XToTime(pos.x() + 5);
    qint64 a = SampleSearch::FindSampleIndex(a_.m_pWfmData.get(), 0, n - 1, left);
    const qint64 b = SampleSearch::FindSampleIndex(a_.m_pWfmData.get(), 0, n - 1, right);
    a = a_.m_pWfmData->TimeStampAt(n - 1) < left ? 0 : qMax<qint64>(0, a - 1);
    WaveDrawContext ctx;
    ctx.store = a_.m_pWfmData.get();
    LogicRowPainter logic(ctx);
    qint64 best = -1;
    int previous = logic.Bit(a, channel);
    for (qint64 i = a + 1; i <= qMin(b + 1, n - 1); ++i) {
      const int bit = logic.Bit(i, channel);
      if (bit != previous) {
        const qint64 t = qint64(a_.m_pWfmData->TimeStampAt(i));
        if (best < 0 || qAbs(t - e) < qAbs(best - e)) best = t;
      }
      previous = bit;
    }
    if (best >= 0 && qAbs(a_.TimeToX(quint64(best)) - pos.x()) <= 5) e = best;
  }
  a_.m_CursorInfo.time[cursor] = e;
  a_.m_CursorInfo.enabled[cursor] = true;
  emit a_.sig_CursorMoved();
  emit a_.sig_CursorMoved_WithIdx(cursor);
  a_.update();
}

int WaveformPointerInput::HitTestLabelRow(const WaveformArea& area, int y, int* channel) {
  int top = area.m_Layout.waveform.top() - area.m_iVScrollPos;
  for (int r = 0; r < area.m_Rows.count; ++r) {
    const CHINFO& c = area.m_Rows.labels[r];
    if (y < top + c.height) {
      if (!area.LabelHasData(&c, r)) return -1;
      if (channel) *channel = c.channelCount > 0 ? c.channels[0] : -1;
      const int offset = y - top;
      int n = c.channelCount;
      const int* list = c.channels;
      if (c.type == CHINFO::kProtocol) list = area.GetDecodeChannelMap(r, &n);
      if ((c.flags & CHINFO::kFlagExpanded) && (c.type == CHINFO::kBus || c.type == CHINFO::kProtocol) &&
          n > 0 && list) {
        const int u = (c.height - 2) / (n + 1);
        const int main = c.height - n * u - 2;
        if (offset < main || u <= 0) return c.type;
        const int k = qMin((offset - main) / u, n - 1);
        if (channel) *channel = list[k];
        return 0;
      }
      return c.type;
    }
    top += c.height + 1;
  }
  return -1;
}

void WaveformPointerInput::StepAnalogScale(int row, int steps) {
  if (row < 0 || row >= a_.m_Rows.count) return;
  CHINFO& c = a_.m_Rows.labels[row];
  if (c.type != CHINFO::kDso && c.type != CHINFO::kAnalog) return;
  if (c.analogScale == 0) c.analogScale = 1000000;
  const qint64* end = kAnalogScales + 21;
  const qint64* found = std::find(kAnalogScales, end, c.analogScale);
  if (found == end) return;
  const int index = int(found - kAnalogScales) - steps;
  if (index < 0 || index > 20) return;
  c.analogScale = kAnalogScales[index];
  a_.m_Rows.selected.reset();
  a_.SelectLabel(row, true);
  a_.m_fRedrawAll = true;
  a_.update();
}

void WaveformPointerInput::DragAnalogOffset(int row, const QPoint& mouse) {
  if (row < 0 || row >= a_.m_Rows.count) return;
  CHINFO& c = a_.m_Rows.labels[row];
  if (c.type != CHINFO::kDso && c.type != CHINFO::kAnalog) return;
  const int y = a_.RowTop(row) - a_.m_Layout.labelPanel.top();
  const int h = c.height;
  const int division = qMax(1, h / 8);
  const int m = mouse.y() - a_.m_Layout.labelPanel.top();
  const int d = qBound(-10, ((y + h) - m) / division - 4, 10);
  c.analogOffset = d * 10;
  a_.m_fRedrawAll = true;
  a_.update();
}

int WaveformPointerInput::HitTestAnalogMarker(const WaveformArea& area, const QPoint& mouse) {
  const int L = area.m_Layout.waveform.left();
  if (mouse.x() < L || mouse.x() > L + 9) return -1;
  for (int r = 0; r < area.m_Rows.count; ++r) {
    const CHINFO& c = area.m_Rows.labels[r];
    if (c.type != CHINFO::kDso && c.type != CHINFO::kAnalog) continue;
    const int y = area.RowTop(r);
    const int h = c.height;
    if (mouse.y() < y || mouse.y() >= y + h) continue;
    const int line = y + h - int((c.analogOffset / 10.0 + 4) * (h / 8));
    if (qAbs(mouse.y() - line) <= 9) return r;
  }
  return -1;
}

void WaveformPointerInput::ScrollLabelsByWheel(int steps) {
  const int value =
      qBound(a_.m_pVScroll->minimum(), a_.m_pVScroll->value() - 10 * steps, a_.m_pVScroll->maximum());
  a_.m_pVScroll->setValue(value);
  a_.m_iVScrollPos = value;
  a_.m_fRedrawAll = true;
  a_.update();
}
