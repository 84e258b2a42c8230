// The paint event of the waveform area and the column sample table it draws
// from; the drawing itself is WaveformAreaPainter's.
#include "la/waveform/WaveformArea.h"

#include "la/waveform/WaveformAreaPainter.h"

#include "core/ValueFormat.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/ColumnSampleTable.h"
#include "la/waveform/DecodeRowPainter.h"
#include "la/waveform/DsoRowPainter.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/SampleSearch.h"
#include "la/waveform/TimeRulerPainter.h"
#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPageLink.h"
#include "la/waveform/WaveformPalette.h"
#include "la/waveform/WaveformTimeScale.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QReadLocker>
#include <QScrollBar>
#include <QTimer>

#include <cstring>
#include <limits>

void WaveformArea::paintEvent(QPaintEvent*) {
  RecalcLayout(false);
  // Rows changed by a path that did not place their name widgets (a page
  // file read on a worker): placed once this paint is done.
  if (int(m_LabelWidgets.size()) != m_Rows.count) QTimer::singleShot(0, this, &WaveformArea::RelayoutLabels);
  QPainter widgetPainter(this);
  if (m_fStopRequest && !m_pixPrevCapture.isNull() && m_pixPrevCapture.size() == size() && !m_fLiveMode) {
    widgetPainter.drawPixmap(0, 0, m_pixPrevCapture);
    return;
  }
  // The base ends opaque everywhere, so the premultiplied form holds the same
  // pixels and spares the conversions of the plain one.
  if (m_imgPaintBase.size() != size()) {
    m_imgPaintBase = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_imgPaintOverlay = QImage(size(), QImage::Format_ARGB32);
  }
  QImage& baseImage = m_imgPaintBase;
  QImage& overlayImage = m_imgPaintOverlay;
  {
    QPainter base(&baseImage);
    QPainter overlay(&overlayImage);
    overlay.setCompositionMode(QPainter::CompositionMode_Source);
    overlay.fillRect(overlayImage.rect(), QColor(0, 0, 0, 0));
    overlay.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintMyGL(&base, &overlay);
  }
  widgetPainter.drawImage(0, 0, baseImage);
  widgetPainter.drawImage(0, 0, overlayImage);
  if (m_fStopRequest && !m_pixPrevCapture.isNull()) {
    const QString text = tr("Previous captured waveform display disabled due to windows size changed") + "!";
    QFont font("Arial", 12);
    widgetPainter.setFont(font);
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(text);
    const QRect& wf = m_Layout.waveform;
    const int left = qMax(wf.left(), wf.center().x() - tw / 2 - 10);
    const QRect box(left, wf.bottom() - 11 - (m_pHScroll->height() - 1) - fm.height(), tw + 20, fm.height());
    widgetPainter.fillRect(box, Qt::lightGray);
    widgetPainter.setPen(Qt::black);
    widgetPainter.drawText(box, Qt::AlignCenter, text);
  }
}

bool WaveformArea::NeedsIndexRebuild() const {
  if (m_ColumnSample.empty() || m_fRedrawAll) return true;
  const qint64 n = m_pWfmData->Count();
  const qint64 first = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  const qint64 last = n > 0 ? qint64(m_pWfmData->TimeStampAt(n - 1)) : std::numeric_limits<qint64>::max();
  if (m_View.start < first || m_View.start > last) return true;
  if (m_View.lastTimestamp < first || m_View.lastTimestamp > last) return true;
  if (m_View.start != m_i64DrawnStart || m_View.start != m_i64TableStart) return true;
  if (m_View.width != m_i64TableWidth) return true;
  return int(m_ColumnSample.size()) != m_Layout.waveform.width() + 1;
}

void WaveformArea::onDataUpdate() {
  const qint64 n = m_pWfmData->Count();
  const qint64 first = n > 0 ? qint64(m_pWfmData->TimeStampAt(0)) : 0;
  const qint64 last = n > 0 ? qint64(m_pWfmData->TimeStampAt(n - 1)) : std::numeric_limits<qint64>::max();
  if (m_View.start < first) m_View.start = first;
  if (m_View.start > last) m_View.start = first + m_View.width < last ? last - m_View.width : first;
  if (m_View.start != m_i64DrawnStart) m_fRedrawAll = true;
  m_View.lastTimestamp = n > 0 ? last : 0;
  const int columns = m_Layout.waveform.width();
  const bool changed = m_View.start != m_i64TableStart || m_View.width != m_i64TableWidth || m_fRedrawAll ||
                       m_uFirstDrawIdx >= n || m_uLastDrawIdx >= n;
  if (n > 0 && changed) {
    const quint64 start = quint64(m_View.start);
    qint64 a = SampleSearch::FindSampleIndex(m_pWfmData.get(), 0, n - 1, start);
    if (m_pWfmData->TimeStampAt(a) != start && a > 0) --a;
    m_uFirstDrawIdx = a;
    m_uLastDrawIdx = SampleSearch::FindSampleIndex(m_pWfmData.get(), 0, n - 1, start + quint64(m_View.width));
    m_i64DrawnStart = m_View.start;
  } else if (n == 0) {
    m_uFirstDrawIdx = m_uLastDrawIdx = 0;
    m_ColumnSample.clear();
  }
  if (n > 0 && (changed || int(m_ColumnSample.size()) != columns + 1)) {
    ColumnSampleTable::Build(m_pWfmData.get(), m_i64DrawnStart, m_View.width, columns, m_uFirstDrawIdx,
                             m_uLastDrawIdx, &m_ColumnSample, &m_pLiveBuf->snapshot());
  }
  UpdateScrollBars(true);
  if (m_fRedrawAll && !m_fLivePlay) emit sig_UpdateTimeStamp(quint64(m_View.start), false);
  m_fRedrawAll = false;
  m_i64TableStart = m_View.start;
  m_i64TableWidth = m_View.width;
}

void WaveformArea::paintMyGL(QPainter* base, QPainter* overlay) {
  WaveformAreaPainter(*this).paintMyGL(base, overlay);
}

void WaveformArea::RenderWaveformRows() { WaveformAreaPainter(*this).RenderWaveformRows(); }
