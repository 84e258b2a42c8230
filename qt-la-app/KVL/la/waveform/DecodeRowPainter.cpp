#include "la/waveform/DecodeRowPainter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cstring>
#include <functional>
#include <vector>

namespace {
QColor Packed(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
QString Tr(const char* text) { return QCoreApplication::translate("WaveformArea", text); }
}  // namespace

int DecodeRowPainter::Pixel(quint64 t, int x, int w) const {
  const qint64 end = qMin(view_.lastTimestamp, view_.displayStart + view_.displayWidth);
  if (qint64(t) < 0) return x + w;
  if (qint64(t) < view_.displayStart) return x;
  if (qint64(t) > end) t = quint64(end);
  return x + int(double(qint64(t) - view_.displayStart) * w / double(view_.displayWidth));
}

QString DecodeRowPainter::StatusText(const CHINFO& label, QColor* fill) const {
  if (decoder_ && !decoder_->IsLiveResult() && decoder_->IsBusy()) {
    *fill = QColor(0, 138, 198);
    return Tr("Analyzing...");
  }
  if (label.flags & CHINFO::kFlagDecodeOff) {
    *fill = QColor(112, 112, 112);
    return Tr("Decoder suspended by user");
  }
  bool nothing = !decoder_;
  if (decoder_) {
    if (decoder_->IsLiveResult()) {
      nothing = decoder_->LiveItemCount() == 0;
    } else {
      uint a = 0, b = 0;
      nothing = !decoder_->HasResults() ||
                !decoder_->VisibleRange(quint64(view_.displayStart),
                                        quint64(view_.displayStart + view_.displayWidth), &a, &b);
    }
  }
  if (!nothing && label.decoderIndex >= 0) return QString();
  *fill = Qt::darkRed;
  if (label.decoderIndex < 0) return Tr("Decoder Not Valid!!");
  if (!view_.liveMode || (decoder_ && decoder_->SupportsLive())) {
    return view_.recordCount < 4 || view_.liveMode ? Tr("No Waveform!!") : Tr("Analysis Error!!");
  }
  return Tr("Live mode not supported!!");
}

void DecodeRowPainter::Draw(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                            const QColor& colour) const {
  if (w <= 0 || h <= 0 || view_.displayWidth <= 0) return;
  const int top = y;
  const int bottom = y + h;
  const int middle = y + h / 2;
  const int E = Pixel(quint64(qMin(view_.lastTimestamp, view_.displayStart + view_.displayWidth)), x, w);
  overlay->setBackgroundMode(Qt::TransparentMode);
  overlay->setPen(Qt::black);
  const QPen labelPen(colour, 1);
  base->setPen(labelPen);

  QColor fill;
  const QString status = StatusText(label, &fill);
  if (!status.isEmpty()) {
    const QRect box(QPoint(x, top), QPoint(qMax(x, E - 1), bottom - 1));
    base->fillRect(box, fill);
    overlay->setPen(Qt::yellow);
    overlay->drawText(box, Qt::AlignCenter, status);
    return;
  }
  if (decoder_->IsSelfDrawing()) {
    decoder_->DrawRow(base, overlay, const_cast<CHINFO*>(&label), x, y, w, h, quint64(view_.displayStart),
                      quint64(view_.displayStart + view_.displayWidth));
    return;
  }

  const QFontMetrics fm(overlay->font());
  const int mWidth = fm.horizontalAdvance("M");
  const double V = double(view_.displayWidth) / w;
  int Q = x;
  int lastRight = x;
  const QBrush savedBrush = base->brush();
  // Idle lines and the black marks of packets too narrow to show are
  // collected and drawn in one call each: a zoomed-out row has one of each
  // per pixel column. A line never reaches a mark of an earlier segment (it
  // starts at that segment's right end), and a mark covers its own line's
  // last point as when drawn in turn, so lines first, then marks, gives the
  // same pixels. Anything else drawn flushes them first.
  std::vector<QLine> lines;
  std::vector<QRect> marks;
  auto flush = [&] {
    if (!lines.empty()) {
      base->setPen(labelPen);
      base->drawLines(lines.data(), int(lines.size()));
      lines.clear();
    }
    for (const QRect& r : marks) base->fillRect(r, Qt::black);
    marks.clear();
  };
  auto addMark = [&](const QRect& r) {
    if (!marks.empty() && marks.back().right() + 1 == r.left() && marks.back().top() == r.top() &&
        marks.back().bottom() == r.bottom()) {
      marks.back().setRight(r.right());
    } else {
      marks.push_back(r);
    }
  };
  // shown is asked for only when the packet is wide enough to be drawn.
  auto drawSegment = [&](int S, int R, bool idle, bool hidden,
                         const std::function<void(WaveformDecoder::Display*, QString*)>& shown) {
    S = qMax(S, lastRight);
    R = qMax(R, S);
    if (idle) {
      if (hidden) lines.emplace_back(S, top, S, bottom);
      lines.emplace_back(Q, middle, R, middle);
      Q = R;
    } else if (S == 0) {
    } else if (R - S < 5) {
      lines.emplace_back(Q, middle, S, middle);
      // An empty rectangle (R == S) fills nothing, as fillRect would.
      if (R > S) addMark(QRect(QPoint(S, top), QPoint(R - 1, bottom - 1)));
      Q = R;
    } else if (shown) {
      WaveformDecoder::Display display;
      QString shortText;
      shown(&display, &shortText);
      flush();
      base->setPen(labelPen);
      base->drawLine(Q, middle, S, middle);
      QPolygon hex;
      hex << QPoint(S, middle) << QPoint(S + 2, top) << QPoint(R - 2, top) << QPoint(R, middle)
          << QPoint(R - 2, bottom) << QPoint(S + 2, bottom);
      base->setBrush(Packed(display.fill));
      base->drawPolygon(hex);
      base->setBrush(savedBrush);
      Q = R;
      if (R - S > mWidth) {
        const QRect box(QPoint(S + 2, top + 1), QPoint(R - 3, bottom - 1));
        QString text = display.text;
        if (fm.horizontalAdvance(text) > box.width() && !shortText.isEmpty()) text = shortText;
        overlay->setPen(Packed(display.textColour));
        if (fm.horizontalAdvance(text) <= box.width()) {
          overlay->drawText(box, Qt::AlignCenter, text);
        } else {
          overlay->save();
          overlay->setClipRect(box);
          overlay->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
          overlay->restore();
        }
      }
    }
    lastRight = qMax(lastRight, R);
  };

  const quint64 viewEnd = quint64(view_.displayStart + view_.displayWidth);
  if (decoder_->IsLiveResult()) {
    const uint n = decoder_->LiveItemCount();
    uint i = decoder_->FirstLiveItemAt(quint64(view_.displayStart));
    uint groupStart = i;
    while (i < n) {
      // A group is the run of items that start within one pixel of time.
      const quint64 t0 = decoder_->LiveItemTime(groupStart);
      const quint64 threshold = t0 + quint64(qMax(V, 1.0));
      bool allIdle = true, anyIdle = false;
      uint j = groupStart;
      for (; j < n && decoder_->LiveItemTime(j) < threshold; ++j) {
        const bool idle = decoder_->IsLiveItemIdle(j);
        allIdle = allIdle && idle;
        anyIdle = anyIdle || idle;
      }
      const quint64 t1 = j < n ? decoder_->LiveItemTime(j) : viewEnd;
      const bool lastIdle = decoder_->IsLiveItemIdle(j - 1);
      drawSegment(Pixel(t0, x, w), Pixel(t1, x, w), lastIdle && j - groupStart == 1 ? true : allIdle,
                  !allIdle,
                  [&](WaveformDecoder::Display* d, QString*) { *d = decoder_->LiveItemDisplay(groupStart); });
      groupStart = j;
      i = j;
      if (t1 >= viewEnd) break;
    }
  } else {
    uint first = 0, last = 0, count = 0;
    decoder_->VisibleRange(quint64(view_.displayStart), viewEnd, &first, &last);
    const uchar* format = decoder_->ResultFormatBytes(&count);
    uint pos = first;
    // Zoomed out, thousands of results share a pixel column. Runs of
    // one-slot results are crossed by searching their (ascending) times
    // instead of reading every one, so a row costs its width, not its
    // results. runEnd: the first index from which the run of one-slot
    // results ends (cached, the walk only moves forward).
    const uint bound = format ? qMin(count, last + 1) : 0;
    uint runEnd = 0;
    uint groupHint = 1;
    while (format && pos <= last && pos < count) {
      const uint length = format[pos] & 0x1F;
      if (length == 0) break;
      // Results whose successor starts within the same pixel join one segment.
      uint group = pos;
      bool hidden = false;
      uint next = pos + length;
      const quint64 start = decoder_->ResultTime(group);
      for (;;) {
        if ((format[pos] & 0x1F) == 1 && next < bound) {
          if (runEnd <= next) {
            runEnd = next;
            // Eight format bytes at a time while all are one-slot results.
            while (runEnd + 8 <= bound) {
              quint64 word;
              std::memcpy(&word, format + runEnd, 8);
              if ((word & 0x1F1F1F1F1F1F1F1FULL) != 0x0101010101010101ULL) break;
              runEnd += 8;
            }
            while (runEnd < bound && (format[runEnd] & 0x1F) == 1) ++runEnd;
          }
          if (runEnd - next >= 8) {
            // The first result of [next, runEnd) at or past the pixel's end,
            // bracketed near where the last column's group ended (columns
            // hold similar numbers of results) and then searched: a few reads
            // close together rather than a search across the whole run.
            auto below = [&](uint q) { return double(decoder_->ResultTime(q)) < double(start) + V; };
            uint lo = next, hi = runEnd;
            const uint guess = next + qMin(qMax(groupHint, 1u), runEnd - next) - 1;
            if (below(guess)) {
              lo = guess + 1;
              for (uint step = 1; lo < hi; step *= 2) {
                const uint probe = lo + qMin(step, hi - lo) - 1;
                if (!below(probe)) {
                  hi = probe;
                  break;
                }
                lo = probe + 1;
              }
            } else {
              hi = guess;
              for (uint step = 1; lo < hi; step *= 2) {
                const uint probe = hi - qMin(step, hi - lo);
                if (below(probe)) {
                  lo = probe + 1;
                  break;
                }
                hi = probe;
              }
            }
            while (lo < hi) {
              const uint mid = lo + (hi - lo) / 2;
              if (double(decoder_->ResultTime(mid)) < double(start) + V)
                lo = mid + 1;
              else
                hi = mid;
            }
            groupHint = lo - next + 1;
            if (lo > next) {
              // Every result stepped over but the last counts for "hidden".
              for (uint q = pos; q + 1 < lo && !hidden; ++q) hidden = !(format[q] & 0x20);
              pos = lo - 1;
              next = lo;
            }
          }
        }
        if (!(next <= last && next < count && (format[next] & 0x1F) != 0 &&
              double(decoder_->ResultTime(next)) < double(start) + V))
          break;
        if (!(format[pos] & 0x20)) hidden = true;
        pos = next;
        next = pos + (format[pos] & 0x1F);
      }
      if (!(format[pos] & 0x20)) hidden = hidden || pos != group;
      const quint64 end = next < count && (format[next] & 0x1F) ? decoder_->ResultTime(next) : viewEnd;
      const bool idle = (format[pos] & 0x20) != 0;
      drawSegment(Pixel(start, x, w), Pixel(end, x, w), idle, hidden && idle,
                  [&](WaveformDecoder::Display* d, QString* shortText) {
                    *d = decoder_->ResultDisplay(pos);
                    *shortText = decoder_->ResultShortText(pos);
                  });
      pos = next;
    }
  }
  flush();
  base->setPen(labelPen);
  if (Q != E) base->drawLine(Q, middle, E, middle);
  base->setBrush(savedBrush);
}
