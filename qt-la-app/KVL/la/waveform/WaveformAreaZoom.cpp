// The zoom strip the page shows above the waveform (an overview of the
// whole capture with the shown range left clear and the cursors marked,
// and the pointer handling that moves the view from it) and the horizontal
// scroll bar's slots.
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/ColumnSampleTable.h"
#include "la/waveform/DecodeRowPainter.h"
#include "la/waveform/DsoRowPainter.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/WaveformPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QReadLocker>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kZoomRowPitch = 16;
constexpr int kZoomMaxRows = 4;

// The sunken frame with a black face that every strip image has.
void DrawSunkenFrame(QPainter* p, int w, int h) {
  p->fillRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), Qt::white);
  p->fillRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)), QColor(160, 160, 160));
  p->fillRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)), QColor(227, 227, 227));
  p->fillRect(QRect(QPoint(1, 1), QPoint(w - 3, h - 3)), QColor(105, 105, 105));
  p->fillRect(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)), Qt::black);
}

}  // namespace

QList<int> WaveformArea::ZoomWindowRows(int iSelection) const {
  QList<int> rows;
  if (iSelection > 0) {
    for (int r = 0; r < qMin(m_Rows.count, qMin(iSelection, kZoomMaxRows)); ++r) rows << r;
  } else if (iSelection == 0) {
    for (int r = 0; r < m_Rows.count && rows.size() < kZoomMaxRows; ++r)
      if (m_Rows.selected.test(size_t(r))) rows << r;
    if (rows.isEmpty())
      for (int r = 0; r < qMin(m_Rows.count, kZoomMaxRows); ++r) rows << r;
  }
  return rows;
}

int WaveformArea::ZoomWindowHeight(int iSelection) const {
  if (iSelection == -2) return 70;
  return int(ZoomWindowRows(iSelection).size()) * kZoomRowPitch + 6;
}

bool WaveformArea::ZoomSpan(qint64* first, qint64* span) const {
  const qint64 n = m_pWfmData->Count();
  if (n <= 0) return false;
  *first = qint64(m_pWfmData->TimeStampAt(0));
  // A capture of one record, or of records all at one time, still has a
  // strip: its span counts as 1 ps instead of dividing by zero.
  *span = qMax<qint64>(1, qint64(m_pWfmData->TimeStampAt(n - 1)) - *first);
  return true;
}

void WaveformArea::DrawZoomRow(QPainter* base, QPainter* overlay, int row, const WaveDrawContext& ctx, int y,
                               int w, int h) {
  const CHINFO& label = m_Rows.labels[row];
  const QColor colour = WaveformPalette::RowColour(label.colour);
  const qint64 count = ctx.store ? ctx.store->Count() : 0;
  if (!LabelHasData(&label, row) || count == 0) {
    overlay->setPen(colour);
    LogicRowPainter::DrawUnavailableRow(base, 0, y, w, h, colour, QStringList());
    return;
  }
  LogicRowPainter logic(ctx);
  switch (label.type) {
    case CHINFO::kProtocol: {
      DecodeRowPainter::View view{ctx.displayStart, ctx.displayWidth, ctx.lastTimestamp, count, false};
      DecodeRowPainter(view, DecoderAt(row)).Draw(base, overlay, label, 0, y, w, h, colour);
      break;
    }
    case CHINFO::kDso: {
      DsoRowPainter::View view{ctx.displayStart, ctx.displayWidth, m_i64TrigPos, m_i64DsoStackDelay,
                               m_fontRuler};
      DsoRowPainter(view, DsoRecord(label.channels[0])).Draw(base, overlay, label, 0, y, w, h, colour);
      break;
    }
    case CHINFO::kBus:
      if (w > 0) logic.DrawBusRow(base, overlay, label, 0, y, w, h, colour);
      break;
    case CHINFO::kChannel:
      if (w > 0) logic.DrawChannelRow(base, overlay, label, 0, y, w, h, colour);
      break;
    default:
      break;
  }
}

QPixmap WaveformArea::GetZoomWaveform(int iSelection, int iWidth, int iHeight) {
  // Row texts would not fit the strip: the overlay goes to a scratch image.
  QPixmap scratch(1, 1);
  QPainter overlay(&scratch);
  overlay.setFont(m_fontRuler);
  if (iSelection == -2) {
    if (iWidth <= 0 || iHeight <= 0) return QPixmap();
    // Live data may be written while the band is drawn: it reads under the
    // store's lock like the other selections.
    QReadLocker lock(&m_pWfmData->lock);
    qint64 first = 0, span = 1;
    if (!ZoomSpan(&first, &span)) return QPixmap();
    QPixmap pix(iWidth, iHeight);
    QPainter base(&pix);
    DrawSunkenFrame(&base, iWidth, iHeight);
    const int band = iHeight / 5;
    std::vector<qint64> table;
    const qint64 last = first + span;
    if (!ColumnSampleTable::Build(m_pWfmData.get(), 0, qMax<qint64>(1, last), iWidth, 0,
                                  m_pWfmData->Count() - 1, &table, &m_pLiveBuf->snapshot()))
      return pix;
    WaveDrawContext ctx;
    ctx.store = m_pWfmData.get();
    ctx.summary = &m_pLiveBuf->snapshot();
    ctx.columnSample = &table;
    ctx.displayStart = ctx.drawnStart = 0;
    ctx.displayWidth = qMax<qint64>(1, last);
    ctx.lastTimestamp = last;
    ctx.firstDrawIdx = 0;
    ctx.lastDrawIdx = m_pWfmData->Count() - 1;
    ctx.textMode = 2;
    LogicRowPainter logic(ctx);
    for (int r = 0; r < m_Rows.count && band > 0; ++r) {
      const CHINFO& label = m_Rows.labels[r];
      const QColor colour = WaveformPalette::RowColour(label.colour);
      if (label.type == CHINFO::kChannel)
        logic.DrawChannelRow(&base, &overlay, label, 0, band, iWidth, 3 * band, colour);
      else if (label.type == CHINFO::kBus)
        logic.DrawBusRow(&base, &overlay, label, 0, band, iWidth, 3 * band, colour);
    }
    return pix;
  }
  QPixmap pix(qMax(0, iWidth), qMax(0, iHeight));
  if (iWidth <= 0 || iHeight <= 0) return pix;
  QPainter base(&pix);
  QReadLocker lock(&m_pWfmData->lock);
  DrawSunkenFrame(&base, iWidth, iHeight);
  const QList<int> rows = ZoomWindowRows(iSelection);
  qint64 first = 0, span = 1;
  const bool hasSamples = ZoomSpan(&first, &span);
  std::vector<qint64> table;
  const int w = iWidth - 4;
  WaveDrawContext ctx;
  if (hasSamples && w > 0 &&
      ColumnSampleTable::Build(m_pWfmData.get(), first, span, w, 0, m_pWfmData->Count() - 1, &table,
                               &m_pLiveBuf->snapshot())) {
    ctx.store = m_pWfmData.get();
    ctx.summary = &m_pLiveBuf->snapshot();
    ctx.columnSample = &table;
  }
  ctx.displayStart = ctx.drawnStart = first;
  ctx.displayWidth = span;
  ctx.lastTimestamp = first + span;
  ctx.firstDrawIdx = 0;
  ctx.lastDrawIdx = qMax<qint64>(0, m_pWfmData->Count() - 1);
  ctx.textMode = 2;
  for (int k = 0; k < rows.size(); ++k) {
    const int y = kZoomRowPitch * k;
    base.save();
    base.setClipRect(QRect(QPoint(0, y), QPoint(iWidth - 5, y + 14)));
    DrawZoomRow(&base, &overlay, rows[k], ctx, y, w, 15);
    base.restore();
  }
  return pix;
}

void WaveformArea::DrawZoomViewRange(QPainter* p, int iWidth, int iHeight) {
  QReadLocker lock(&m_pWfmData->lock);
  qint64 first = 0, span = 1;
  if (!p || !ZoomSpan(&first, &span)) return;
  const double k = double(iWidth - 4) / double(span);
  const int right = iWidth - 5;
  const int u = int(qBound(-1.0, double(m_View.start - first) * k, double(iWidth)));
  int v = int(qBound(-1.0, double(m_View.start + m_View.width - first) * k, double(iWidth)));
  const QPainter::CompositionMode mode = p->compositionMode();
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (u > 0) p->fillRect(QRect(QPoint(0, 2), QPoint(u - 1, iHeight - 3)), QColor(96, 96, 96));
  const int from = u == v ? v + 1 : v;
  if (from <= right)
    p->fillRect(QRect(QPoint(qMax(0, from), 2), QPoint(right, iHeight - 3)), QColor(96, 96, 96));
  p->setCompositionMode(mode);
  if (v - u <= 5) {
    // A window too narrow to see gets two marks above and below it.
    const int m = (u + v) / 2;
    p->fillRect(QRect(QPoint(m - 3, 0), QPoint(m + 3, 2)), Qt::red);
    p->fillRect(QRect(QPoint(m - 3, iHeight - 3), QPoint(m + 3, iHeight - 1)), Qt::red);
  }
}

void WaveformArea::DrawZoomCursors(QPainter* p, int iWidth, int iHeight) {
  QReadLocker lock(&m_pWfmData->lock);
  qint64 first = 0, span = 1;
  if (!p || !ZoomSpan(&first, &span)) return;
  const QPen pen = p->pen();
  const double k = double(iWidth - 4) / double(span);
  for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
    if (!m_CursorInfo.enabled[i]) continue;
    const int x = int(qBound(2.0, k * double(m_CursorInfo.time[i] - first) + 2, double(qMax(2, iWidth - 4))));
    p->setPen(WaveformPalette::RowColour(WaveformPalette::CursorColourIndex(i)));
    p->drawLine(x, 0, x, iHeight - 2);
    const QPoint head[3] = {QPoint(x, 2), QPoint(x - 2, 0), QPoint(x + 3, 0)};
    p->drawPolygon(head, 3);
  }
  p->setPen(pen);
}

void WaveformArea::ZoomWindowMouseEvent(QEvent* pEvent, int iZoomWidth) {
  if (!pEvent) return;
  const qint64 n = m_pWfmData->Count();
  const qint64 last = n > 0 ? qint64(m_pWfmData->TimeStampAt(n - 1)) : 0;
  const int zoomWidth = qMax(1, iZoomWidth);
  switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
      qint64 first = 0, span = 1;
      if (!ZoomSpan(&first, &span)) return;
      const int x = static_cast<QMouseEvent*>(pEvent)->pos().x();
      const double k = double(zoomWidth - 4) / double(span);
      double a = double(m_View.start - first) * k;
      double b = double(m_View.start + m_View.width - first) * k;
      // A window only a few pixels wide is still easy to grab.
      if (b - a < 7) {
        a -= 3;
        b += 3;
      }
      if (x < a || x > b) {
        qint64 start = qint64(double(last) / zoomWidth * (x + 2));
        const qint64 half = m_View.width / 2;
        start = (x < 0 || start < half || last < m_View.width) ? 0 : start - half;
        if (last >= m_View.width) start = qMin(start, last - m_View.width);
        m_View.start = start;
        m_fRedrawAll = true;
        update();
        emit sig_DisplayRangeChange();
      } else {
        m_fPanning = true;
        m_iZoomPanX = x;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      m_fPanning = false;
      break;
    case QEvent::MouseMove: {
      const int x = static_cast<QMouseEvent*>(pEvent)->pos().x();
      if (m_fPanning) {
        const qint64 delta = n > 0 ? qint64(double(last) / zoomWidth * (x - m_iZoomPanX)) : 0;
        qint64 start = m_View.start + delta;
        if (start < 0) start = 0;
        const qint64 half = m_View.width / 2;
        start = qMin(start, last < half ? 0 : m_View.lastTimestamp - half);
        m_View.start = qMax<qint64>(0, start);
        m_fRedrawAll = true;
        update();
        emit sig_DisplayRangeChange();
        m_iZoomPanX = x;
      }
      break;
    }
    case QEvent::Wheel: {
      // The strip zooms about the middle of the waveform, not the pointer.
      const auto* w = static_cast<QWheelEvent*>(pEvent);
      const QPointF centre = QRectF(m_Layout.waveform).center();
      QWheelEvent moved(centre, mapToGlobal(centre.toPoint()), w->pixelDelta(), w->angleDelta(), w->buttons(),
                        w->modifiers(), w->phase(), w->inverted());
      wheelEvent(&moved);
      break;
    }
    default:
      break;
  }
}

void WaveformArea::onHScroll(int iValue) {
  const qint64 n = m_pWfmData->Count();
  qint64 start = qint64(iValue) << 32;
  if (m_View.width > m_View.lastTimestamp)
    start = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  else if (start + m_View.width / 2 > m_View.lastTimestamp)
    start = m_View.lastTimestamp - m_View.width / 2;
  m_View.start = start;
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

qint64 WaveformArea::ClampScrollStart(qint64 start, qint64 first) const {
  const qint64 half = m_View.width / 2;
  if (start < first) start = first;
  if (m_View.lastTimestamp < half) return first;
  return qMin(start, m_View.lastTimestamp - half);
}

void WaveformArea::onHScrollBarDragged(int iValue) {
  const qint64 n = m_pWfmData->Count();
  if (n <= 0 || m_Layout.waveform.width() <= 0 || m_View.width == 0 || m_View.lastTimestamp == 0) return;
  const int maximum = m_pHScroll->maximum();
  if (maximum <= 0) return;
  const qint64 first = qint64(m_pWfmData->TimeStampAt(0));
  const qint64 start = first + qint64(double(iValue) / maximum * double(m_View.lastTimestamp - first));
  m_View.start = ClampScrollStart(start, first);
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

void WaveformArea::onHScrollBarAction(int iAction) {
  const int plot = m_Layout.waveform.width();
  if (plot <= 0) return;
  const qint64 n = m_pWfmData->Count();
  const qint64 first = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  const qint64 division = m_View.width / plot * (m_View.divWidth / 4 * 4);
  qint64 start = m_View.start;
  switch (iAction) {
    case QAbstractSlider::SliderSingleStepAdd:
      start += division;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      start -= division;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      start += m_View.width;
      break;
    case QAbstractSlider::SliderPageStepSub:
      start -= m_View.width;
      break;
    case QAbstractSlider::SliderToMinimum:
      start = first;
      break;
    case QAbstractSlider::SliderToMaximum:
      start = m_View.lastTimestamp;
      break;
    default:
      break;
  }
  m_View.start = ClampScrollStart(start, first);
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}
