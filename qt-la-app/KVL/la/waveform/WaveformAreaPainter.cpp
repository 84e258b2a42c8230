// Drawing of the waveform area: the two layers, the cached row images and
// the side columns.
#include "la/waveform/WaveformAreaPainter.h"

#include "device/wfm/WfmStoreLocks.h"

#include "la/waveform/WaveformArea.h"

#include "core/DisplayFonts.h"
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

WaveDrawContext WaveformAreaPainter::MakeDrawContext() const {
  WaveDrawContext ctx;
  ctx.store = a_.m_pWfmData.get();
  ctx.summary = &a_.m_pLiveBuf->snapshot();
  ctx.columnSample = &a_.m_ColumnSample;
  ctx.displayStart = a_.m_View.start;
  ctx.displayWidth = qMax<qint64>(1, a_.m_View.width);
  ctx.lastTimestamp = a_.m_View.lastTimestamp;
  ctx.drawnStart = a_.m_i64DrawnStart;
  ctx.firstDrawIdx = a_.m_uFirstDrawIdx;
  ctx.lastDrawIdx = a_.m_uLastDrawIdx;
  ctx.stateMode = a_.m_pPageLink && a_.m_pPageLink->IsStateMode();
  ctx.textMode = a_.OptionInt(2, 0);
  ctx.expandedColourMode = a_.OptionInt(3, 1);
  ctx.rowFont = GetDisplayFont(0);
  return ctx;
}

QStringList WaveformAreaPainter::UnavailableTexts(const CHINFO& label) const {
  QStringList texts;
  if (label.type != CHINFO::kChannel && label.type != CHINFO::kBus) return texts;
  for (int k = 0; k < label.channelCount; ++k) {
    const int c = label.channels[k];
    const bool connected = a_.IsChannelConnected(c);
    const bool inData = a_.IsChannelInData(c) && c < a_.m_pWfmData->recordBytes * 8;
    if (connected && !inData)
      texts << WaveformArea::tr("Channel Not Operating");
    else if (!connected && inData)
      texts << WaveformArea::tr("Not Connected");
    else if (!connected)
      texts << WaveformArea::tr("Not Connected") + ", " + WaveformArea::tr("Channel Not Operating");
  }
  return texts;
}

void WaveformAreaPainter::DrawExpandedRow(QPainter* base, QPainter* overlay, const CHINFO& label, int row,
                                          int x, int y, int w, int h) {
  const WaveDrawContext ctx = MakeDrawContext();
  LogicRowPainter logic(ctx);
  int n = label.channelCount;
  const int* list = label.channels;
  if (label.type == CHINFO::kProtocol) list = a_.GetDecodeChannelMap(row, &n);
  if (!list) n = 0;
  const int f = (h - 2) / (n + 1);
  const int mainHeight = h - n * f - 2;
  const QColor colour = WaveformPalette::RowColour(label.colour);
  if (label.type == CHINFO::kBus) {
    logic.DrawBusRow(base, overlay, label, x, y, w, mainHeight, colour);
  } else {
    DecodeRowPainter::View view{a_.m_View.start, qMax<qint64>(1, a_.m_View.width), a_.m_View.lastTimestamp,
                                a_.m_pWfmData->Count(), a_.m_fLiveMode};
    DecodeRowPainter(view, a_.DecoderAt(row)).Draw(base, overlay, label, x, y, w, mainHeight, colour);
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
    if (a_.LabelHasData(&sub, -1) ||
        (label.type == CHINFO::kBus && a_.m_uLastDrawIdx >= a_.m_uFirstDrawIdx)) {
      logic.DrawChannelRow(base, overlay, sub, x, sy, w, f, c);
    } else {
      LogicRowPainter::DrawUnavailableRow(overlay, x, sy, w, f, c, UnavailableTexts(sub));
    }
    sub.FreeChannels();
  }
}

void WaveformAreaPainter::DrawRow(QPainter* base, QPainter* overlay, int row, int x, int y, int w, int h) {
  const CHINFO& label = a_.m_Rows.labels[row];
  const QColor colour = WaveformPalette::RowColour(label.colour);
  if (!a_.LabelHasData(&label, row)) {
    overlay->setPen(colour);
    if (label.type == CHINFO::kProtocol) {
      // A protocol row without a bound decoder still says why it is empty.
      DecodeRowPainter::View view{a_.m_View.start, qMax<qint64>(1, a_.m_View.width), a_.m_View.lastTimestamp,
                                  a_.m_pWfmData->Count(), a_.m_fLiveMode};
      DecodeRowPainter(view, a_.DecoderAt(row)).Draw(base, overlay, label, x, y, w, h, colour);
      return;
    }
    LogicRowPainter::DrawUnavailableRow(overlay, x, y, w, h, colour, UnavailableTexts(label));
    if (label.type == CHINFO::kDso) {
      overlay->setPen(Qt::yellow);
      const QString text = WaveformArea::tr("No Waveform!!");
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
        DecodeRowPainter::View view{a_.m_View.start, qMax<qint64>(1, a_.m_View.width),
                                    a_.m_View.lastTimestamp, a_.m_pWfmData->Count(), a_.m_fLiveMode};
        DecodeRowPainter(view, a_.DecoderAt(row)).Draw(base, overlay, label, x, y, w, h, colour);
      }
      break;
    case CHINFO::kDso: {
      DsoRowPainter::View view{a_.m_View.start, qMax<qint64>(1, a_.m_View.width), a_.m_i64TrigPos,
                               a_.m_i64DsoStackDelay, a_.m_fontRuler};
      DsoRowPainter(view, a_.DsoRecord(label.channels[0])).Draw(base, overlay, label, x, y, w, h, colour);
      break;
    }
    default:
      break;
  }
  base->restore();
}

void WaveformAreaPainter::RenderWaveformRows() {
  ++a_.m_iRowRenders;
  // The last render's images are taken back and drawn over anew when the
  // size still fits (no one else holds them then, so nothing is copied).
  QPixmap basePix;
  QPixmap overlayPix;
  {
    QMutexLocker locker(&a_.m_mtxRowImages);
    basePix.swap(a_.m_pixRowsBase);
    overlayPix.swap(a_.m_pixRowsOverlay);
  }
  if (basePix.size() != a_.size()) basePix = QPixmap(a_.size());
  if (overlayPix.size() != a_.size()) overlayPix = QPixmap(a_.size());
  basePix.fill(Qt::transparent);
  overlayPix.fill(Qt::transparent);
  {
    QPainter base(&basePix);
    QPainter overlay(&overlayPix);
    base.setFont(GetDisplayFont(0));
    overlay.setFont(GetDisplayFont(0));
    a_.onDataUpdate();
    const QRect& wf = a_.m_Layout.waveform;
    int top = wf.top() - a_.m_iVScrollPos;
    for (int r = 0; r < a_.m_Rows.count && r < WaveformArea::kMaxLabels; ++r) {
      const int h = a_.m_Rows.labels[r].height;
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
  QMutexLocker locker(&a_.m_mtxRowImages);
  a_.m_pixRowsBase = basePix;
  a_.m_pixRowsOverlay = overlayPix;
}

void WaveformAreaPainter::paintMyGL(QPainter* base, QPainter* overlay) {
  a_.m_fPainting = true;
  WfmStoreReadLock storeLock(*a_.m_pWfmData);
  if (!a_.m_fLiveMode) {
    // A store filled without OnCaptureStored (a loader that appended on its
    // own) still gets its summaries: the update only adds missing blocks.
    const qint64 n = a_.m_pWfmData->Count();
    if (n > a_.m_pLiveBuf->NextBlockStart() + LiveWaveBuffer::kBlockSamples) {
      a_.m_pLiveBuf->Lock(true);
      a_.m_pLiveBuf->SetSampleWidth(a_.m_pWfmData->channelBits, a_.m_pWfmData->recordBytes);
      a_.m_pLiveBuf->Update(a_.m_pWfmData.get());
      a_.m_pLiveBuf->Lock(false);
    }
  }
  a_.m_pLiveBuf->TakeSnapshot();
  const QColor background = WaveformPalette::Background(a_.m_iPageType);
  if ((!a_.m_fStopRequest || a_.m_fLiveMode) && a_.NeedsIndexRebuild()) RenderWaveformRows();
  overlay->setFont(a_.font());
  base->fillRect(a_.rect(), background);
  base->fillRect(QRect(QPoint(0, 0), QPoint(a_.width() - a_.m_pVScroll->width() - 2,
                                            a_.height() - a_.m_pHScroll->height() - 2)),
                 Qt::black);
  const QRect& wf = a_.m_Layout.waveform;
  const QRect& panel = a_.m_Layout.labelPanel;
  overlay->setClipRect(QRect(QPoint(0, panel.top()), QPoint(a_.width() - 1, panel.bottom())));
  {
    int top = wf.top() - a_.m_iVScrollPos;
    for (int i = 0; i < WaveformArea::kMaxLabels && top <= wf.bottom(); ++i) {
      const int h =
          a_.m_Rows.labels[i].height > 0 ? a_.m_Rows.labels[i].height : qBound(10, a_.OptionInt(0, 45), 500);
      base->fillRect(QRect(wf.left(), top, wf.width(), h),
                     (i & 1) ? WaveformPalette::OddRow() : QColor(Qt::black));
      top += h + 1;
    }
  }
  {
    QMutexLocker locker(&a_.m_mtxRowImages);
    if (!a_.m_pixRowsOverlay.isNull()) overlay->drawPixmap(0, 0, a_.m_pixRowsOverlay);
    if (!a_.m_pixRowsBase.isNull()) base->drawPixmap(0, 0, a_.m_pixRowsBase);
  }
  DrawLabelPanel(base, overlay);
  void (WaveformAreaPainter::*columns[4])(QPainter*, const QRect&) = {
      &WaveformAreaPainter::DrawChannelColumn, &WaveformAreaPainter::DrawValueColumn,
      &WaveformAreaPainter::DrawTriggerColumn, &WaveformAreaPainter::DrawActivityColumn};
  for (int k = 0; k < WaveformLayout::kColumns; ++k) {
    if (!a_.m_fShowColumn[k]) continue;
    const QRect c = a_.m_Layout.column[k].adjusted(1, 0, -1, 0);
    overlay->setClipRect(c);
    (this->*columns[k])(overlay, c);
  }
  overlay->setClipping(false);
  base->fillRect(a_.m_Layout.firstSeparator, background);
  for (int k = 0; k < WaveformLayout::kColumns; ++k) {
    if (a_.m_fShowColumn[k]) base->fillRect(a_.m_Layout.columnSeparator[k], background);
  }
  const int channelStripRight = a_.m_fShowColumn[0] ? a_.m_Layout.columnSeparator[0].right() - 1
                                                    : a_.m_Layout.firstSeparator.right() - 1;
  base->fillRect(QRect(QPoint(panel.left(), panel.bottom()),
                       QPoint(channelStripRight, a_.m_Layout.hScrollBar.bottom() - 1)),
                 background);
  base->setPen(Qt::black);
  base->drawLine(0, a_.m_Layout.hScrollBar.top() - 1, a_.width() - 1, a_.m_Layout.hScrollBar.top() - 1);

  if (!a_.m_fStopRequest && a_.m_fHighlightShown && a_.m_pWfmData->Count() > 0 &&
      a_.m_i64HighlightTime >= a_.m_i64DrawnStart) {
    const int x = wf.left() + int(double(a_.m_i64HighlightTime - a_.m_i64DrawnStart) * wf.width() /
                                  double(a_.m_View.width));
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
  rv.header = a_.m_Layout.header;
  rv.ruler = a_.m_Layout.ruler;
  rv.waveform = wf;
  rv.labelPanel = panel;
  rv.displayStart = a_.m_View.start;
  rv.displayWidth = qMax<qint64>(1, a_.m_View.width);
  rv.divWidth = a_.m_View.divWidth;
  rv.triggerValid = a_.m_fTrigValid;
  rv.triggerTime = a_.m_i64TrigPos;
  rv.captureTimeMs = a_.m_i64CaptureTimeMs;
  rv.dashLines = a_.OptionInt(21, 1) != 0;
  rv.cursorDistances = a_.OptionInt(18, 1) != 0;
  rv.background = background;
  rv.rulerFont = a_.m_fontRuler;
  rv.headerFont = a_.m_fontHeader;
  rv.cursorFont = a_.m_fontCursor;
  const TimeRulerPainter ruler(rv);
  ruler.DrawTimeRuler(base, overlay);
  ruler.DrawCursors(base, overlay, a_.m_CursorInfo);
  a_.DrawNotes(overlay);

  overlay->setFont(a_.font());
  overlay->setPen(Qt::black);
  const QString tdText = "Time/Div = " + FormatTimeText(WaveformTimeScale::TimeDivValue(a_.m_View.timeDivIdx),
                                                        false, false, false);
  const QRect tdBox(QPoint(panel.left(), a_.m_Layout.header.top()),
                    QPoint(wf.left() - 1, a_.m_Layout.ruler.top() - 1));
  overlay->drawText(tdBox, Qt::AlignLeft | Qt::AlignVCenter, tdText);
  if (!a_.m_fStopRequest) {
    const int end = panel.left() + QFontMetrics(a_.font()).horizontalAdvance(tdText);
    const int rt = a_.m_Layout.ruler.top();
    const QPoint tri[3] = {QPoint(end + 6, rt - 6), QPoint(end + 6, rt), QPoint(end, rt)};
    overlay->setBrush(Qt::black);
    overlay->drawPolygon(tri, 3);
    overlay->setBrush(Qt::NoBrush);
  }
  overlay->setPen(a_.isEnabled() ? Qt::black : Qt::gray);
  overlay->setFont(a_.m_fontHeader);
  const int titleTop = panel.bottom();
  const int titleBottom = titleTop + a_.m_pHScroll->height() - 1;
  auto title = [&](const QRect& r, const QString& text) {
    overlay->drawText(QRect(QPoint(r.left() + 5, titleTop), QPoint(r.right(), titleBottom)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  title(panel, WaveformArea::tr("Label"));
  const char* names[4] = {"Channel", "Value", "Trigger", "Activity"};
  for (int k = 0; k < WaveformLayout::kColumns; ++k) {
    if (a_.m_fShowColumn[k]) title(a_.m_Layout.column[k], WaveformArea::tr(names[k]));
  }
  DrawPointerReadout(overlay);
  base->setPen(WaveformPalette::Frame());
  base->drawRect(QRect(QPoint(0, 0), QPoint(a_.width() - 2, a_.height() - 2)));
  if (a_.m_fDragBoxShown && a_.m_fRBtnDrag) {
    // The time range a right-button drag marks for "Zoom Area".
    const int x1 = qMin(a_.m_ptRBtnPress.x(), a_.m_ptRBtnCur.x());
    const int x2 = qMax(a_.m_ptRBtnPress.x(), a_.m_ptRBtnCur.x());
    const QRect box(QPoint(x1, wf.top()), QPoint(x2, wf.bottom()));
    overlay->fillRect(box, QColor(255, 255, 255, 48));
    overlay->setPen(QColor(255, 255, 255, 160));
    overlay->drawRect(box);
  }
  a_.m_fPainting = false;
}

void WaveformAreaPainter::DrawLabelPanel(QPainter* base, QPainter* overlay) {
  // The row names are the label widgets over this background.
  Q_UNUSED(overlay);
  base->fillRect(a_.m_Layout.labelPanel, QColor(32, 32, 32));
}

void WaveformAreaPainter::DrawChannelColumn(QPainter* overlay, const QRect& column) {
  const QRect& wf = a_.m_Layout.waveform;
  overlay->setBackgroundMode(Qt::TransparentMode);
  const QFont saved = overlay->font();
  overlay->setFont(GetDisplayFont(3));
  const QFontMetrics fm(overlay->font());
  const int colourMode = a_.OptionInt(3, 1);
  int top = wf.top() - a_.m_iVScrollPos;
  for (int r = 0; r < a_.m_Rows.count && top <= wf.bottom(); ++r) {
    const CHINFO& c = a_.m_Rows.labels[r];
    const int h = c.height;
    int n = c.channelCount;
    const int* list = c.channels;
    if (c.type == CHINFO::kProtocol) list = a_.GetDecodeChannelMap(r, &n);
    if (!list) n = 0;
    overlay->setPen(WaveformPalette::RowColour(c.colour));
    QStringList names;
    for (int k = n - 1; k >= 0; --k) names << a_.ChannelText(list[k]);
    QString text = names.join(",");
    if ((c.type == CHINFO::kBus || c.type == CHINFO::kProtocol) && n > 1) {
      const int step = list[1] - list[0];
      bool consecutive = step == 1 || step == -1;
      for (int k = 1; k < n && consecutive; ++k) consecutive = list[k] - list[k - 1] == step;
      if (consecutive) text = a_.ChannelText(list[n - 1]) + ":" + a_.ChannelText(list[0]);
    }
    const bool expanded =
        (c.flags & CHINFO::kFlagExpanded) && (c.type == CHINFO::kBus || c.type == CHINFO::kProtocol);
    const int u = n > 0 ? (h - 2) / (n + 1) : 0;
    if (expanded && n > 0 && fm.height() < u) {
      const QStringList decoderNames =
          c.type == CHINFO::kProtocol ? a_.GetDecodeChannelNames(r) : QStringList();
      for (int k = 0; k < n; ++k) {
        const int sy = top + h - n * u - 2 + k * u;
        QString sub = a_.ChannelText(list[k]);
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

void WaveformAreaPainter::DrawValueColumn(QPainter* overlay, const QRect& column) {
  const qint64 n = a_.m_pWfmData->Count();
  if (a_.m_fStopRequest || n == 0) return;
  const int cursor = qBound(0, a_.m_iCurCursor, CURSOR_INFO::kCount - 1);
  const quint64 t = quint64(qMax<qint64>(0, a_.m_CursorInfo.time[cursor]));
  const qint64 s = SampleSearch::SampleInForceAt(a_.m_pWfmData.get(), t);
  overlay->setPen(WaveformPalette::RowColour(WaveformPalette::CursorColourIndex(cursor)));
  const QFont saved = overlay->font();
  overlay->setFont(GetDisplayFont(4));
  WaveDrawContext ctx;
  ctx.store = a_.m_pWfmData.get();
  LogicRowPainter logic(ctx);
  const QRect& wf = a_.m_Layout.waveform;
  int top = wf.top() - a_.m_iVScrollPos;
  for (int r = 0; r < a_.m_Rows.count && top <= wf.bottom(); ++r) {
    const CHINFO& c = a_.m_Rows.labels[r];
    QString text;
    if (c.type == CHINFO::kProtocol) {
      WaveformDecoder* d = a_.DecoderAt(r);
      if (d && d->IsDecodeFinished() && d->HasResults()) text = d->ResultTextAt(t);
    } else if (c.type == CHINFO::kDso && c.channelCount > 0) {
      DsoRowPainter::View view{a_.m_View.start, qMax<qint64>(1, a_.m_View.width), a_.m_i64TrigPos,
                               a_.m_i64DsoStackDelay, a_.m_fontRuler};
      const DsoStackRecord* record = a_.DsoRecord(c.channels[0]);
      double value = 0;
      if (record && DsoRowPainter(view, record).ValueAt(qint64(t), &value)) {
        text = (record->probeFlags & 1) ? FormatCurrent(value, 1) : FormatVoltageScaled(value, 1);
      }
    } else if (c.type == CHINFO::kChannel || c.type == CHINFO::kBus) {
      bool ok = c.channelCount > 0;
      for (int k = 0; k < c.channelCount && ok; ++k) {
        ok = a_.IsChannelConnected(c.channels[k]) && c.channels[k] < a_.m_pWfmData->recordBytes * 8;
      }
      if (ok) text = LogicRowPainter::ValueText(logic.BusValue(s, c), c.radix, c.channelCount);
    }
    overlay->drawText(QRect(QPoint(column.left() + 2, top), QPoint(column.right() + 2, top + c.height - 1)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    top += c.height + 1;
  }
  overlay->setFont(saved);
}

void WaveformAreaPainter::DrawTriggerColumn(QPainter* overlay, const QRect& column) {
  if (a_.m_iPageType == 2 || !a_.m_pPageLink) return;
  const int type = a_.m_pPageLink->TriggerType();
  overlay->setPen(Qt::white);
  if (type != 0 && type != 2) {
    overlay->setFont(QFont("Arial", 9));
    overlay->drawText(column, Qt::AlignCenter, a_.m_pPageLink->TriggerTypeName(type));
    return;
  }
  const QRect& wf = a_.m_Layout.waveform;
  overlay->setFont(a_.font());
  const QFontMetrics fm(overlay->font());
  int top = wf.top() - a_.m_iVScrollPos;
  for (int r = 0; r < a_.m_Rows.count && top <= wf.bottom(); ++r) {
    const CHINFO& c = a_.m_Rows.labels[r];
    std::vector<int> edges;
    const QString text = a_.TriggerColumnText(r, &edges);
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

void WaveformAreaPainter::DrawTriggerGlyph(QPainter* overlay, int x, int y, int code) {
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

void WaveformAreaPainter::DrawActivityColumn(QPainter* overlay, const QRect& column) {
  if (a_.m_fStopRequest ||
      (a_.m_i64ChActivity[0] | a_.m_i64ChActivity[1] | a_.m_i64ChActivity[2] | a_.m_i64ChActivity[3]) == 0)
    return;
  const QRect& wf = a_.m_Layout.waveform;
  int top = wf.top() - a_.m_iVScrollPos;
  for (int r = 0; r < a_.m_Rows.count && top <= wf.bottom(); ++r) {
    const CHINFO& c = a_.m_Rows.labels[r];
    if (c.type == CHINFO::kChannel && c.channelCount > 0 && c.channels[0] >= 0 && c.channels[0] < 128) {
      const int ch = c.channels[0];
      const bool high = (a_.m_i64ChActivity[ch / 64] >> (ch % 64)) & 1;
      const bool low = (a_.m_i64ChActivity[2 + ch / 64] >> (ch % 64)) & 1;
      overlay->setPen(WaveformPalette::RowColour(c.colour));
      const QString text = !a_.IsChannelConnected(ch) ? "NC"
                                                      : (high && low ? QString::fromUtf8("\u21c5")
                                                         : high      ? "1"
                                                                     : "0");
      overlay->drawText(QRect(QPoint(column.left() + 2, top), QPoint(column.right(), top + c.height - 1)),
                        Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    top += c.height + 1;
  }
}

void WaveformAreaPainter::DrawPointerReadout(QPainter* overlay) {
  if ((a_.m_fStopRequest && !a_.m_fLiveMode) || a_.m_Rows.count == 0) return;
  const QPoint mouse = a_.mapFromGlobal(QCursor::pos());
  const QRect& wf = a_.m_Layout.waveform;
  const QRect& rl = a_.m_Layout.ruler;
  if (mouse.x() < wf.left() || mouse.x() > rl.right() || mouse.y() < rl.top() || mouse.y() > wf.bottom())
    return;
  overlay->setPen(Qt::red);
  overlay->drawLine(mouse.x(), rl.top(), mouse.x(), rl.bottom());
  QString hint;
  const quint64 t = a_.XToTime(mouse.x());
  if (mouse.y() <= rl.bottom()) {
    hint = FormatTimeValue(double(qint64(t) - qint64(a_.TriggerTimestamp())), 12, true);
  } else if (a_.m_pWfmData->Count() > 0 && a_.OptionInt(9, 1) != 0) {
    int channel = -1;
    const int type = a_.HitTestLabelRow(mouse.y(), &channel);
    WaveDrawContext ctx;
    ctx.store = a_.m_pWfmData.get();
    ctx.summary = &a_.m_pLiveBuf->snapshot();
    LogicRowPainter logic(ctx);
    const qint64 s = SampleSearch::SampleInForceAt(a_.m_pWfmData.get(), t);
    int row = -1;
    for (int r = 0, top = wf.top() - a_.m_iVScrollPos; r < a_.m_Rows.count;
         top += a_.m_Rows.labels[r].height + 1, ++r) {
      if (mouse.y() < top + a_.m_Rows.labels[r].height) {
        row = r;
        break;
      }
    }
    if (row >= 0 && type == CHINFO::kBus && s >= 0) {
      const CHINFO& c = a_.m_Rows.labels[row];
      hint = LogicRowPainter::ValueText(logic.BusValue(s, c), 0, c.channelCount);
    } else if (row >= 0 && type == CHINFO::kProtocol && a_.DecoderAt(row)) {
      hint = a_.DecoderAt(row)->ResultTextAt(t);
    } else if (row >= 0 && type == CHINFO::kDso && channel >= 0) {
      DsoRowPainter::View view{a_.m_View.start, qMax<qint64>(1, a_.m_View.width), a_.m_i64TrigPos,
                               a_.m_i64DsoStackDelay, a_.m_fontRuler};
      const DsoStackRecord* record = a_.DsoRecord(channel);
      double value = 0;
      if (record && DsoRowPainter(view, record).ValueAt(qint64(t), &value)) {
        hint = (record->probeFlags & 1) ? FormatCurrent(value, 1) : FormatVoltageScaled(value, 1);
      }
    } else if (type == CHINFO::kChannel && channel >= 0 && channel < a_.m_pWfmData->recordBytes * 8) {
      qint64 a = 0, b = 0;
      if (logic.FindPulse(s, channel, 1, &a, &b) && a != b && b != a_.m_pWfmData->Count() - 1) {
        hint = QString("Logic %1 (%2)")
                   .arg(logic.Bit(s, channel))
                   .arg(FormatTimeValue(double(a_.m_pWfmData->TimeStampAt(b) - a_.m_pWfmData->TimeStampAt(a)),
                                        3, true));
      }
    }
  }
  if (hint.isEmpty()) return;
  overlay->setFont(a_.font());
  const QFontMetrics fm(a_.font());
  const QRect box(QPoint(mouse.x(), mouse.y() + fm.height()),
                  QPoint(mouse.x() + fm.horizontalAdvance(hint) + 9, mouse.y() + 2 * fm.height() + 7));
  overlay->fillRect(box, QColor(255, 255, 190));
  overlay->setPen(Qt::black);
  overlay->drawRect(box);
  overlay->drawText(box, Qt::AlignCenter, hint);
}
