// Drawing of the waveform area: the two layers, the cached row images and
// the side columns.
#include "la/waveform/WaveformArea.h"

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

#include <cstring>
#include <limits>

WaveDrawContext WaveformArea::MakeDrawContext() const {
  WaveDrawContext ctx;
  ctx.store = m_pWfmData.get();
  ctx.summary = &m_pLiveBuf->snapshot();
  ctx.columnSample = &m_ColumnSample;
  ctx.displayStart = m_View.start;
  ctx.displayWidth = qMax<qint64>(1, m_View.width);
  ctx.lastTimestamp = m_View.lastTimestamp;
  ctx.drawnStart = m_i64DrawnStart;
  ctx.firstDrawIdx = m_uFirstDrawIdx;
  ctx.lastDrawIdx = m_uLastDrawIdx;
  ctx.stateMode = m_pPageLink && m_pPageLink->IsStateMode();
  ctx.textMode = OptionInt(2, 0);
  ctx.expandedColourMode = OptionInt(3, 1);
  ctx.rowFont = font();
  return ctx;
}

QStringList WaveformArea::UnavailableTexts(const CHINFO& label) const {
  QStringList texts;
  if (label.type != CHINFO::kChannel && label.type != CHINFO::kBus) return texts;
  for (int k = 0; k < label.channelCount; ++k) {
    const int c = label.channels[k];
    const bool connected = IsChannelConnected(c);
    const bool inData = IsChannelInData(c) && c < m_pWfmData->recordBytes * 8;
    if (connected && !inData)
      texts << tr("Channel Not Operating");
    else if (!connected && inData)
      texts << tr("Not Connected");
    else if (!connected)
      texts << tr("Not Connected") + ", " + tr("Channel Not Operating");
  }
  return texts;
}

void WaveformArea::DrawExpandedRow(QPainter* base, QPainter* overlay, const CHINFO& label, int row, int x,
                                   int y, int w, int h) {
  const WaveDrawContext ctx = MakeDrawContext();
  LogicRowPainter logic(ctx);
  int n = label.channelCount;
  const int* list = label.channels;
  if (label.type == CHINFO::kProtocol) list = GetDecodeChannelMap(row, &n);
  if (!list) n = 0;
  const int f = (h - 2) / (n + 1);
  const int mainHeight = h - n * f - 2;
  const QColor colour = WaveformPalette::RowColour(label.colour);
  if (label.type == CHINFO::kBus) {
    logic.DrawBusRow(base, overlay, label, x, y, w, mainHeight, colour);
  } else {
    DecodeRowPainter::View view{m_View.start, qMax<qint64>(1, m_View.width), m_View.lastTimestamp,
                                m_pWfmData->Count(), m_fLiveMode};
    DecodeRowPainter(view, DecoderAt(row)).Draw(base, overlay, label, x, y, w, mainHeight, colour);
  }
  if (f <= 0) return;
  for (int k = 0; k < n; ++k) {
    CHINFO sub;
    std::memset(static_cast<void*>(&sub), 0, sizeof(sub));
    sub.Assign(&label);
    const int channel = list[k];
    sub.SetChannels(&channel, 1);
    sub.type = CHINFO::kChannel;
    if (ctx.expandedColourMode == 1) sub.colour = WaveformPalette::ChannelColourIndex(channel);
    const QColor c = WaveformPalette::RowColour(sub.colour);
    overlay->setPen(c);
    const int sy = y + mainHeight + 2 + k * f;
    if (LabelHasData(&sub, -1) || (label.type == CHINFO::kBus && m_uLastDrawIdx >= m_uFirstDrawIdx)) {
      logic.DrawChannelRow(base, overlay, sub, x, sy, w, f, c);
    } else {
      LogicRowPainter::DrawUnavailableRow(overlay, x, sy, w, f, c, UnavailableTexts(sub));
    }
    sub.FreeChannels();
  }
}

void WaveformArea::DrawRow(QPainter* base, QPainter* overlay, int row, int x, int y, int w, int h) {
  const CHINFO& label = m_lpChInfo[row];
  const QColor colour = WaveformPalette::RowColour(label.colour);
  if (!LabelHasData(&label, row)) {
    overlay->setPen(colour);
    if (label.type == CHINFO::kProtocol) {
      // A protocol row without a bound decoder still says why it is empty.
      DecodeRowPainter::View view{m_View.start, qMax<qint64>(1, m_View.width), m_View.lastTimestamp,
                                  m_pWfmData->Count(), m_fLiveMode};
      DecodeRowPainter(view, DecoderAt(row)).Draw(base, overlay, label, x, y, w, h, colour);
      return;
    }
    LogicRowPainter::DrawUnavailableRow(overlay, x, y, w, h, colour, UnavailableTexts(label));
    if (label.type == CHINFO::kDso) {
      overlay->setPen(Qt::yellow);
      const QString text = tr("No Waveform!!");
      const QFontMetrics fm(overlay->font());
      QRect box(0, 0, fm.horizontalAdvance(text) + 10, fm.height());
      box.moveCenter(QPoint(x + w / 2, y + h / 2));
      overlay->fillRect(box, Qt::black);
      overlay->drawText(box, Qt::AlignCenter, text);
    }
    return;
  }
  overlay->setPen(colour);
  base->save();
  base->setClipRect(QRect(x, y, w, h));
  const WaveDrawContext ctx = MakeDrawContext();
  LogicRowPainter logic(ctx);
  const bool expanded = label.flags & CHINFO::kFlagExpanded;
  switch (label.type) {
    case CHINFO::kChannel:
      logic.DrawChannelRow(base, overlay, label, x, y, w, h, colour);
      break;
    case CHINFO::kBus:
      if (expanded)
        DrawExpandedRow(base, overlay, label, row, x, y, w, h);
      else
        logic.DrawBusRow(base, overlay, label, x, y, w, h, colour);
      break;
    case CHINFO::kProtocol:
      if (expanded) {
        DrawExpandedRow(base, overlay, label, row, x, y, w, h);
      } else {
        DecodeRowPainter::View view{m_View.start, qMax<qint64>(1, m_View.width), m_View.lastTimestamp,
                                    m_pWfmData->Count(), m_fLiveMode};
        DecodeRowPainter(view, DecoderAt(row)).Draw(base, overlay, label, x, y, w, h, colour);
      }
      break;
    case CHINFO::kDso: {
      DsoRowPainter::View view{m_View.start, qMax<qint64>(1, m_View.width), m_i64TrigPos, m_i64DsoStackDelay,
                               m_fontRuler};
      DsoRowPainter(view, DsoRecord(label.channels[0])).Draw(base, overlay, label, x, y, w, h, colour);
      break;
    }
    default:
      break;
  }
  base->restore();
}

void WaveformArea::RenderWaveformRows() {
  ++m_iRowRenders;
  {
    QMutexLocker locker(&m_mtxRowImages);
    m_pixRowsBase = QPixmap();
    m_pixRowsOverlay = QPixmap();
  }
  QPixmap basePix(size());
  QPixmap overlayPix(size());
  basePix.fill(Qt::transparent);
  overlayPix.fill(Qt::transparent);
  {
    QPainter base(&basePix);
    QPainter overlay(&overlayPix);
    base.setFont(font());
    overlay.setFont(font());
    onDataUpdate();
    const QRect& wf = m_Layout.waveform;
    int top = wf.top() - m_iVScrollPos;
    for (int r = 0; r < m_iLabelCount && r < kMaxLabels; ++r) {
      const int h = m_lpChInfo[r].height;
      if (top - wf.top() >= wf.height()) break;
      if (top + h - wf.top() >= 0) {
        base.save();
        base.setClipRect(QRect(QPoint(wf.left(), qMax(top, wf.top())), QPoint(wf.right(), top + h - 2)));
        overlay.save();
        overlay.setClipRect(QRect(QPoint(wf.left(), qMax(top, wf.top())),
                                  QPoint(wf.right(), qMin(wf.bottom(), top + h - 2))));
        DrawRow(&base, &overlay, r, wf.left(), top, wf.width(), h - 2);
        overlay.restore();
        base.restore();
      }
      top += h + 1;
    }
  }
  QMutexLocker locker(&m_mtxRowImages);
  m_pixRowsBase = basePix;
  m_pixRowsOverlay = overlayPix;
}

void WaveformArea::paintMyGL(QPainter* base, QPainter* overlay) {
  m_fPainting = true;
  QReadLocker storeLock(&m_pWfmData->lock);
  if (!m_fLiveMode) {
    // A store filled without OnCaptureStored (a loader that appended on its
    // own) still gets its summaries: the update only adds missing blocks.
    const qint64 n = m_pWfmData->Count();
    if (n > m_pLiveBuf->NextBlockStart() + LiveWaveBuffer::kBlockSamples) {
      m_pLiveBuf->Lock(true);
      m_pLiveBuf->SetSampleWidth(m_pWfmData->channelBits, m_pWfmData->recordBytes);
      m_pLiveBuf->Update(m_pWfmData.get());
      m_pLiveBuf->Lock(false);
    }
  }
  m_pLiveBuf->TakeSnapshot();
  const QColor background = WaveformPalette::Background(m_iPageType);
  if ((!m_fStopRequest || m_fLiveMode) && NeedsIndexRebuild()) RenderWaveformRows();
  overlay->setFont(font());
  base->fillRect(rect(), background);
  base->fillRect(
      QRect(QPoint(0, 0), QPoint(width() - m_pVScroll->width() - 2, height() - m_pHScroll->height() - 2)),
      Qt::black);
  const QRect& wf = m_Layout.waveform;
  const QRect& panel = m_Layout.labelPanel;
  overlay->setClipRect(QRect(QPoint(0, panel.top()), QPoint(width() - 1, panel.bottom())));
  {
    int top = wf.top() - m_iVScrollPos;
    for (int i = 0; i < kMaxLabels && top <= wf.bottom(); ++i) {
      const int h = m_lpChInfo[i].height > 0 ? m_lpChInfo[i].height : qBound(10, OptionInt(0, 45), 500);
      base->fillRect(QRect(wf.left(), top, wf.width(), h),
                     (i & 1) ? WaveformPalette::OddRow() : QColor(Qt::black));
      top += h + 1;
    }
  }
  {
    QMutexLocker locker(&m_mtxRowImages);
    if (!m_pixRowsOverlay.isNull()) overlay->drawPixmap(0, 0, m_pixRowsOverlay);
    if (!m_pixRowsBase.isNull()) base->drawPixmap(0, 0, m_pixRowsBase);
  }
  DrawLabelPanel(base, overlay);
  void (WaveformArea::*columns[4])(QPainter*, const QRect&) = {
      &WaveformArea::DrawChannelColumn, &WaveformArea::DrawValueColumn, &WaveformArea::DrawTriggerColumn,
      &WaveformArea::DrawActivityColumn};
  for (int k = 0; k < WaveformLayout::kColumns; ++k) {
    if (!m_fShowColumn[k]) continue;
    const QRect c = m_Layout.column[k].adjusted(1, 0, -1, 0);
    overlay->setClipRect(c);
    (this->*columns[k])(overlay, c);
  }
  overlay->setClipping(false);
  base->fillRect(m_Layout.firstSeparator, background);
  for (int k = 0; k < WaveformLayout::kColumns; ++k) {
    if (m_fShowColumn[k]) base->fillRect(m_Layout.columnSeparator[k], background);
  }
  const int channelStripRight =
      m_fShowColumn[0] ? m_Layout.columnSeparator[0].right() - 1 : m_Layout.firstSeparator.right() - 1;
  base->fillRect(QRect(QPoint(panel.left(), panel.bottom()),
                       QPoint(channelStripRight, m_Layout.hScrollBar.bottom() - 1)),
                 background);
  base->setPen(Qt::black);
  base->drawLine(0, m_Layout.hScrollBar.top() - 1, width() - 1, m_Layout.hScrollBar.top() - 1);

  if (!m_fStopRequest && m_fHighlightShown && m_pWfmData->Count() > 0 &&
      m_i64HighlightTime >= m_i64DrawnStart) {
    const int x =
        wf.left() + int(double(m_i64HighlightTime - m_i64DrawnStart) * wf.width() / double(m_View.width));
    base->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const int a = qMax(x - 50, wf.left()) - 1;
    if (a >= wf.left())
      base->fillRect(QRect(QPoint(wf.left(), wf.top()), QPoint(a, wf.bottom())), QColor(50, 50, 50));
    const int b = qMin(wf.left() + wf.width(), x + 50);
    if (b <= wf.right())
      base->fillRect(QRect(QPoint(b, wf.top()), QPoint(wf.right(), wf.bottom())), QColor(50, 50, 50));
    base->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  overlay->setPen(Qt::black);
  TimeRulerPainter::View rv;
  rv.header = m_Layout.header;
  rv.ruler = m_Layout.ruler;
  rv.waveform = wf;
  rv.labelPanel = panel;
  rv.displayStart = m_View.start;
  rv.displayWidth = qMax<qint64>(1, m_View.width);
  rv.divWidth = m_View.divWidth;
  rv.triggerValid = m_fTrigValid;
  rv.triggerTime = m_i64TrigPos;
  rv.captureTimeMs = m_i64CaptureTimeMs;
  rv.dashLines = OptionInt(21, 1) != 0;
  rv.cursorDistances = OptionInt(18, 1) != 0;
  rv.background = background;
  rv.rulerFont = m_fontRuler;
  rv.headerFont = m_fontHeader;
  rv.cursorFont = m_fontCursor;
  const TimeRulerPainter ruler(rv);
  ruler.DrawTimeRuler(base, overlay);
  ruler.DrawCursors(base, overlay, m_CursorInfo);

  overlay->setFont(font());
  overlay->setPen(Qt::black);
  const QString tdText =
      "Time/Div = " + FormatTimeText(WaveformTimeScale::TimeDivValue(m_View.timeDivIdx), false, false, false);
  const QRect tdBox(QPoint(panel.left(), m_Layout.header.top()),
                    QPoint(wf.left() - 1, m_Layout.ruler.top() - 1));
  overlay->drawText(tdBox, Qt::AlignLeft | Qt::AlignVCenter, tdText);
  if (!m_fStopRequest) {
    const int end = panel.left() + QFontMetrics(font()).horizontalAdvance(tdText);
    const int rt = m_Layout.ruler.top();
    const QPoint tri[3] = {QPoint(end + 6, rt - 6), QPoint(end + 6, rt), QPoint(end, rt)};
    overlay->setBrush(Qt::black);
    overlay->drawPolygon(tri, 3);
    overlay->setBrush(Qt::NoBrush);
  }
  overlay->setPen(isEnabled() ? Qt::black : Qt::gray);
  overlay->setFont(m_fontHeader);
  const int titleTop = panel.bottom();
  const int titleBottom = titleTop + m_pHScroll->height() - 1;
  auto title = [&](const QRect& r, const QString& text) {
    overlay->drawText(QRect(QPoint(r.left() + 5, titleTop), QPoint(r.right(), titleBottom)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  title(panel, tr("Label"));
  const char* names[4] = {"Channel", "Value", "Trigger", "Activity"};
  for (int k = 0; k < WaveformLayout::kColumns; ++k) {
    if (m_fShowColumn[k]) title(m_Layout.column[k], tr(names[k]));
  }
  DrawPointerReadout(overlay);
  base->setPen(WaveformPalette::Frame());
  base->drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
  m_fPainting = false;
}

void WaveformArea::DrawLabelPanel(QPainter* base, QPainter* overlay) {
  // The row names: a dark header cell per row in the row's colour, as the
  // label widgets show them.
  const QRect& panel = m_Layout.labelPanel;
  const QRect& wf = m_Layout.waveform;
  base->fillRect(panel, QColor(32, 32, 32));
  overlay->setClipRect(panel);
  overlay->setFont(m_fontHeader);
  int top = wf.top() - m_iVScrollPos;
  for (int r = 0; r < m_iLabelCount && top <= panel.bottom(); ++r) {
    const CHINFO& c = m_lpChInfo[r];
    const QRect cell(QPoint(panel.left(), top), QPoint(panel.right(), top + c.height - 1));
    base->fillRect(cell, r == m_iSelLabel ? QColor(70, 70, 110) : QColor(48, 48, 48));
    base->fillRect(QRect(cell.left(), cell.top(), 4, cell.height()), WaveformPalette::RowColour(c.colour));
    overlay->setPen(Qt::white);
    QString text = QString::fromUtf8(c.name);
    if (c.type == CHINFO::kProtocol && c.decoderDisplayName[0])
      text += "\n" + QString::fromLatin1(c.decoderDisplayName);
    overlay->drawText(cell.adjusted(8, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    top += c.height + 1;
  }
  overlay->setClipping(false);
}

void WaveformArea::DrawChannelColumn(QPainter* overlay, const QRect& column) {
  const QRect& wf = m_Layout.waveform;
  overlay->setBackgroundMode(Qt::TransparentMode);
  const QFont saved = overlay->font();
  overlay->setFont(font());
  const QFontMetrics fm(overlay->font());
  const int colourMode = OptionInt(3, 1);
  int top = wf.top() - m_iVScrollPos;
  for (int r = 0; r < m_iLabelCount && top <= wf.bottom(); ++r) {
    const CHINFO& c = m_lpChInfo[r];
    const int h = c.height;
    int n = c.channelCount;
    const int* list = c.channels;
    if (c.type == CHINFO::kProtocol) list = GetDecodeChannelMap(r, &n);
    if (!list) n = 0;
    overlay->setPen(WaveformPalette::RowColour(c.colour));
    QStringList names;
    for (int k = n - 1; k >= 0; --k) names << ChannelText(list[k]);
    QString text = names.join(",");
    if ((c.type == CHINFO::kBus || c.type == CHINFO::kProtocol) && n > 1) {
      const int step = list[1] - list[0];
      bool consecutive = step == 1 || step == -1;
      for (int k = 1; k < n && consecutive; ++k) consecutive = list[k] - list[k - 1] == step;
      if (consecutive) text = ChannelText(list[n - 1]) + ":" + ChannelText(list[0]);
    }
    const bool expanded =
        (c.flags & CHINFO::kFlagExpanded) && (c.type == CHINFO::kBus || c.type == CHINFO::kProtocol);
    const int u = n > 0 ? (h - 2) / (n + 1) : 0;
    if (expanded && n > 0 && fm.height() < u) {
      const QStringList decoderNames = c.type == CHINFO::kProtocol ? GetDecodeChannelNames(r) : QStringList();
      for (int k = 0; k < n; ++k) {
        const int sy = top + h - n * u - 2 + k * u;
        QString sub = ChannelText(list[k]);
        if (c.type == CHINFO::kProtocol) {
          const QString dn = decoderNames.value(k);
          if (dn.isEmpty()) continue;
          sub = dn + "-" + sub;
        }
        overlay->setPen(WaveformPalette::RowColour(
            colourMode == 1 ? WaveformPalette::ChannelColourIndex(list[k]) : c.colour));
        overlay->drawText(QRect(QPoint(column.left() + 2, sy), QPoint(column.right() + 2, sy + u - 1)),
                          Qt::AlignLeft | Qt::AlignVCenter, sub);
      }
    } else {
      overlay->drawText(QRect(QPoint(column.left() + 2, top), QPoint(column.right() + 2, top + h - 1)),
                        Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    top += h + 1;
  }
  overlay->setFont(saved);
}

void WaveformArea::DrawValueColumn(QPainter* overlay, const QRect& column) {
  const qint64 n = m_pWfmData->Count();
  if (m_fStopRequest || n == 0) return;
  const int cursor = qBound(0, m_iCurCursor, CURSOR_INFO::kCount - 1);
  const quint64 t = quint64(qMax<qint64>(0, m_CursorInfo.time[cursor]));
  const qint64 s = SampleSearch::SampleInForceAt(m_pWfmData.get(), t);
  overlay->setPen(WaveformPalette::RowColour(WaveformPalette::CursorColourIndex(cursor)));
  WaveDrawContext ctx;
  ctx.store = m_pWfmData.get();
  LogicRowPainter logic(ctx);
  const QRect& wf = m_Layout.waveform;
  int top = wf.top() - m_iVScrollPos;
  for (int r = 0; r < m_iLabelCount && top <= wf.bottom(); ++r) {
    const CHINFO& c = m_lpChInfo[r];
    QString text;
    if (c.type == CHINFO::kProtocol) {
      WaveformDecoder* d = DecoderAt(r);
      if (d && d->IsDecodeFinished() && d->HasResults()) text = d->ResultTextAt(t);
    } else if (c.type == CHINFO::kDso && c.channelCount > 0) {
      DsoRowPainter::View view{m_View.start, qMax<qint64>(1, m_View.width), m_i64TrigPos, m_i64DsoStackDelay,
                               m_fontRuler};
      const DsoStackRecord* record = DsoRecord(c.channels[0]);
      double value = 0;
      if (record && DsoRowPainter(view, record).ValueAt(qint64(t), &value)) {
        text = (record->probeFlags & 1) ? FormatCurrent(value, 1) : FormatVoltageScaled(value, 1);
      }
    } else if (c.type == CHINFO::kChannel || c.type == CHINFO::kBus) {
      bool ok = c.channelCount > 0;
      for (int k = 0; k < c.channelCount && ok; ++k) {
        ok = IsChannelConnected(c.channels[k]) && c.channels[k] < m_pWfmData->recordBytes * 8;
      }
      if (ok) text = LogicRowPainter::ValueText(logic.BusValue(s, c), c.radix, c.channelCount);
    }
    overlay->drawText(QRect(QPoint(column.left() + 2, top), QPoint(column.right() + 2, top + c.height - 1)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    top += c.height + 1;
  }
}

void WaveformArea::DrawTriggerColumn(QPainter* overlay, const QRect& column) {
  if (m_iPageType == 2 || !m_pPageLink) return;
  const int type = m_pPageLink->TriggerType();
  overlay->setPen(Qt::white);
  if (type != 0 && type != 2) {
    overlay->setFont(QFont("Arial", 9));
    overlay->drawText(column, Qt::AlignCenter, m_pPageLink->TriggerTypeName(type));
    return;
  }
  const QRect& wf = m_Layout.waveform;
  overlay->setFont(font());
  const QFontMetrics fm(overlay->font());
  int top = wf.top() - m_iVScrollPos;
  for (int r = 0; r < m_iLabelCount && top <= wf.bottom(); ++r) {
    const CHINFO& c = m_lpChInfo[r];
    std::vector<int> edges;
    const QString text = TriggerColumnText(r, &edges);
    overlay->setPen(Qt::white);
    if (!edges.empty()) {
      for (size_t k = 0; k < edges.size(); ++k) {
        DrawTriggerGlyph(overlay, column.left() + 2 + 12 * int(k), top + c.height / 2 - 8, edges[k]);
      }
    } else if (!text.isEmpty()) {
      overlay->drawText(column.left() + 2, top + c.height / 2 + fm.height() / 2, text);
    }
    top += c.height + 1;
  }
}

void WaveformArea::DrawTriggerGlyph(QPainter* overlay, int x, int y, int code) {
  // 12 x 16 glyphs: a level bar, a cross for don't care, and the edges.
  overlay->setPen(Qt::white);
  switch (code) {
    case 0:
      overlay->drawLine(x + 1, y + 13, x + 10, y + 13);
      break;
    case 1:
      overlay->drawLine(x + 1, y + 2, x + 10, y + 2);
      break;
    case 2:
      overlay->drawText(QRect(x, y, 12, 16), Qt::AlignCenter, "X");
      break;
    case 3:  // rising
      overlay->drawPolyline(QPolygon(
          {QPoint(x + 1, y + 13), QPoint(x + 6, y + 13), QPoint(x + 6, y + 2), QPoint(x + 10, y + 2)}));
      break;
    case 4:  // falling
      overlay->drawPolyline(QPolygon(
          {QPoint(x + 1, y + 2), QPoint(x + 6, y + 2), QPoint(x + 6, y + 13), QPoint(x + 10, y + 13)}));
      break;
    default:  // either edge
      overlay->drawLine(x + 6, y + 2, x + 6, y + 13);
      overlay->drawLine(x + 3, y + 5, x + 6, y + 2);
      overlay->drawLine(x + 9, y + 10, x + 6, y + 13);
      break;
  }
}

void WaveformArea::DrawActivityColumn(QPainter* overlay, const QRect& column) {
  if (m_fStopRequest ||
      (m_i64ChActivity[0] | m_i64ChActivity[1] | m_i64ChActivity[2] | m_i64ChActivity[3]) == 0)
    return;
  const QRect& wf = m_Layout.waveform;
  int top = wf.top() - m_iVScrollPos;
  for (int r = 0; r < m_iLabelCount && top <= wf.bottom(); ++r) {
    const CHINFO& c = m_lpChInfo[r];
    if (c.type == CHINFO::kChannel && c.channelCount > 0 && c.channels[0] >= 0 && c.channels[0] < 128) {
      const int ch = c.channels[0];
      const bool high = (m_i64ChActivity[ch / 64] >> (ch % 64)) & 1;
      const bool low = (m_i64ChActivity[2 + ch / 64] >> (ch % 64)) & 1;
      overlay->setPen(WaveformPalette::RowColour(c.colour));
      const QString text = !IsChannelConnected(ch) ? "NC"
                                                   : (high && low ? QString::fromUtf8("\u21c5")
                                                      : high      ? "1"
                                                                  : "0");
      overlay->drawText(QRect(QPoint(column.left() + 2, top), QPoint(column.right(), top + c.height - 1)),
                        Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    top += c.height + 1;
  }
}

void WaveformArea::DrawPointerReadout(QPainter* overlay) {
  if ((m_fStopRequest && !m_fLiveMode) || m_iLabelCount == 0) return;
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  const QRect& wf = m_Layout.waveform;
  const QRect& rl = m_Layout.ruler;
  if (mouse.x() < wf.left() || mouse.x() > rl.right() || mouse.y() < rl.top() || mouse.y() > wf.bottom())
    return;
  overlay->setPen(Qt::red);
  overlay->drawLine(mouse.x(), rl.top(), mouse.x(), rl.bottom());
  QString hint;
  const quint64 t = XToTime(mouse.x());
  if (mouse.y() <= rl.bottom()) {
    hint = FormatTimeValue(double(qint64(t) - qint64(TriggerTimestamp())), 12, true);
  } else if (m_pWfmData->Count() > 0 && OptionInt(9, 1) != 0) {
    int channel = -1;
    const int type = HitTestLabelRow(mouse.y(), &channel);
    WaveDrawContext ctx;
    ctx.store = m_pWfmData.get();
    ctx.summary = &m_pLiveBuf->snapshot();
    LogicRowPainter logic(ctx);
    const qint64 s = SampleSearch::SampleInForceAt(m_pWfmData.get(), t);
    int row = -1;
    for (int r = 0, top = wf.top() - m_iVScrollPos; r < m_iLabelCount; top += m_lpChInfo[r].height + 1, ++r) {
      if (mouse.y() < top + m_lpChInfo[r].height) {
        row = r;
        break;
      }
    }
    if (row >= 0 && type == CHINFO::kBus && s >= 0) {
      const CHINFO& c = m_lpChInfo[row];
      hint = LogicRowPainter::ValueText(logic.BusValue(s, c), 0, c.channelCount);
    } else if (row >= 0 && type == CHINFO::kProtocol && DecoderAt(row)) {
      hint = DecoderAt(row)->ResultTextAt(t);
    } else if (row >= 0 && type == CHINFO::kDso && channel >= 0) {
      DsoRowPainter::View view{m_View.start, qMax<qint64>(1, m_View.width), m_i64TrigPos, m_i64DsoStackDelay,
                               m_fontRuler};
      const DsoStackRecord* record = DsoRecord(channel);
      double value = 0;
      if (record && DsoRowPainter(view, record).ValueAt(qint64(t), &value)) {
        hint = (record->probeFlags & 1) ? FormatCurrent(value, 1) : FormatVoltageScaled(value, 1);
      }
    } else if (type == CHINFO::kChannel && channel >= 0 && channel < m_pWfmData->recordBytes * 8) {
      qint64 a = 0, b = 0;
      if (logic.FindPulse(s, channel, 1, &a, &b) && a != b && b != m_pWfmData->Count() - 1) {
        hint = QString("Logic %1 (%2)")
                   .arg(logic.Bit(s, channel))
                   .arg(FormatTimeValue(double(m_pWfmData->TimeStampAt(b) - m_pWfmData->TimeStampAt(a)), 3,
                                        true));
      }
    }
  }
  if (hint.isEmpty()) return;
  overlay->setFont(font());
  const QFontMetrics fm(font());
  const QRect box(QPoint(mouse.x(), mouse.y() + fm.height()),
                  QPoint(mouse.x() + fm.horizontalAdvance(hint) + 9, mouse.y() + 2 * fm.height() + 7));
  overlay->fillRect(box, QColor(255, 255, 190));
  overlay->setPen(Qt::black);
  overlay->drawRect(box);
  overlay->drawText(box, Qt::AlignCenter, hint);
}
