#include "la/waveform/LogicRowPainter.h"

#include "core/ValueFormat.h"
#include "la/waveform/WaveformTimeScale.h"
#include "device/wfm/WfmDataStore.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cstring>

namespace {
constexpr qint64 kBlock = LiveWaveBuffer::kBlockSamples;

qint64 FloorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

bool LogicRowPainter::HasSummary() const {
  return ctx_.summary && ctx_.summary->ready && ctx_.summary->BlockCount() > 0 && ctx_.store &&
         ctx_.summary->bytesPerSample == ctx_.store->recordBytes;
}

qint64 LogicRowPainter::BlockOf(qint64 record) const { return FloorDiv(record - ctx_.summary->baseIndex, kBlock); }

qint64 LogicRowPainter::BlockStart(qint64 block) const { return ctx_.summary->baseIndex + block * kBlock; }

int LogicRowPainter::Bit(qint64 record, int channel) const {
  const WfmDataStore* s = ctx_.store;
  if (channel < 0 || channel >= s->recordBytes * 8) return 0;
  return (*s->samples->at(record * s->recordBytes + (channel >> 3)) >> (channel & 7)) & 1;
}

qint64 LogicRowPainter::FirstDifferent(qint64 from, qint64 to, int channel, int level) const {
  const bool summaries = HasSummary();
  qint64 i = from;
  while (i < to) {
    if (summaries) {
      const qint64 b = BlockOf(i);
      if (b >= 0 && b < ctx_.summary->BlockCount()) {
        const qint64 end = BlockStart(b + 1);
        if (ctx_.summary->UniformBit(b, channel, level)) {
          i = end;
          continue;
        }
        const qint64 stop = qMin(end, to);
        for (; i < stop; ++i) {
          if (Bit(i, channel) != level) return i;
        }
        continue;
      }
    }
    if (Bit(i, channel) != level) return i;
    ++i;
  }
  return -1;
}

qint64 LogicRowPainter::LastDifferent(qint64 from, qint64 to, int channel, int level) const {
  const bool summaries = HasSummary();
  qint64 i = from;
  while (i >= to) {
    if (summaries) {
      const qint64 b = BlockOf(i);
      if (b >= 0 && b < ctx_.summary->BlockCount()) {
        const qint64 begin = BlockStart(b);
        if (ctx_.summary->UniformBit(b, channel, level)) {
          i = begin - 1;
          continue;
        }
        const qint64 stop = qMax(begin, to);
        for (; i >= stop; --i) {
          if (Bit(i, channel) != level) return i;
        }
        continue;
      }
    }
    if (Bit(i, channel) != level) return i;
    --i;
  }
  return -1;
}

bool LogicRowPainter::RunChanges(qint64 from, qint64 to, int channel, int level) const {
  if (to - from <= 1) return false;
  if (HasSummary()) {
    // A block that lies wholly inside the run and is not uniform at the
    // level holds a change: no record needs reading.
    qint64 i = from;
    while (i < to) {
      const qint64 b = BlockOf(i);
      if (b < 0 || b >= ctx_.summary->BlockCount()) {
        const qint64 limit = b < 0 ? qMin(to, BlockStart(0)) : to;
        for (; i < limit; ++i) {
          if (Bit(i, channel) != level) return true;
        }
        continue;
      }
      const qint64 begin = BlockStart(b);
      const qint64 end = BlockStart(b + 1);
      if (ctx_.summary->UniformBit(b, channel, level)) {
        i = end;
        continue;
      }
      if (begin >= from && end <= to) return true;
      const qint64 stop = qMin(end, to);
      for (; i < stop; ++i) {
        if (Bit(i, channel) != level) return true;
      }
    }
    return false;
  }
  for (qint64 i = from + 1; i < to; ++i) {
    if (Bit(i, channel) != level) return true;
  }
  return false;
}

bool LogicRowPainter::RunChangesMasked(qint64 from, qint64 to, const std::vector<uchar>& mask,
                                       const std::vector<uchar>& value) const {
  if (to - from <= 1) return false;
  const WfmDataStore* s = ctx_.store;
  const int width = s->recordBytes;
  auto differs = [&](qint64 i) {
    for (int k = 0; k < width; ++k) {
      if (mask[size_t(k)] && (*s->samples->at(i * width + k) & mask[size_t(k)]) != value[size_t(k)]) return true;
    }
    return false;
  };
  const bool summaries = HasSummary();
  qint64 i = from;
  while (i < to) {
    if (summaries) {
      const qint64 b = BlockOf(i);
      if (b >= 0 && b < ctx_.summary->BlockCount()) {
        const qint64 begin = BlockStart(b);
        const qint64 end = BlockStart(b + 1);
        if (ctx_.summary->UniformMasked(b, mask.data(), value.data())) {
          i = end;
          continue;
        }
        if (begin >= from && end <= to) return true;
        const qint64 stop = qMin(end, to);
        for (; i < stop; ++i) {
          if (differs(i)) return true;
        }
        continue;
      }
    }
    if (differs(i)) return true;
    ++i;
  }
  return false;
}

int LogicRowPainter::ReduceChannel(int channel, int columns, std::vector<ColumnLevels>* out) const {
  out->clear();
  const qint64 n = ctx_.Count();
  if (!ctx_.columnSample || ctx_.ColumnCount() < 2 || n <= 0 || ctx_.Entry(0) >= n) return 0;
  columns = qMin(columns, ctx_.ColumnCount() - 1);
  out->reserve(size_t(columns));
  for (int i = 0; i < columns; ++i) {
    const qint64 i0 = ctx_.Entry(i);
    const qint64 i1 = ctx_.Entry(i + 1);
    ColumnLevels c;
    c.first = quint8(Bit(i0, channel));
    c.last = i1 > i0 ? quint8(Bit(i1 - 1, channel)) : c.first;
    c.changes = RunChanges(i0, i1, channel, c.first) ? 1 : 0;
    out->push_back(c);
    if (i1 + 1 >= n) break;
  }
  return int(out->size());
}

std::vector<uchar> LogicRowPainter::ChannelMask(const CHINFO& label) const {
  std::vector<uchar> mask(ctx_.store ? size_t(ctx_.store->recordBytes) : 0, 0);
  for (int k = 0; k < label.channelCount && label.channels; ++k) {
    const int c = label.channels[k];
    if (c >= 0 && c / 8 < int(mask.size())) mask[size_t(c / 8)] |= uchar(1u << (c & 7));
  }
  return mask;
}

quint64 LogicRowPainter::BusValue(qint64 record, const CHINFO& label) const {
  quint64 v = 0;
  for (int k = 0; k < label.channelCount && k < 64 && label.channels; ++k) {
    if (Bit(record, label.channels[k])) v |= quint64(1) << k;
  }
  return v;
}

bool LogicRowPainter::FindPulse(qint64 s, int channel, qint64 lowest, qint64* start, qint64* end) const {
  const qint64 n = ctx_.Count();
  if (s < 0 || s >= n) return false;
  const int level = Bit(s, channel);
  const qint64 before = LastDifferent(s, qMax<qint64>(lowest, 0), channel, level);
  *start = before < 0 ? qMax<qint64>(lowest, 0) : before + 1;
  const qint64 after = FirstDifferent(s + 1, n, channel, level);
  *end = after < 0 ? n - 1 : after;
  return true;
}

QString LogicRowPainter::ValueText(quint64 value, int radix, int bitCount) {
  if (radix == 8) {
    qint64 v = qint64(value);
    if (bitCount > 0 && bitCount < 64 && (value >> (bitCount - 1)) & 1) v = qint64(value) - (qint64(1) << bitCount);
    return QString::number(v);
  }
  if (radix < 0 || radix > 4) radix = 0;
  return FormatCharValue(0, value, radix, bitCount);
}

void LogicRowPainter::DrawChannelRow(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w,
                                     int h, const QColor& colour) const {
  if (w <= 0 || h <= 0 || label.channelCount <= 0 || !label.channels || !ctx_.columnSample) return;
  const int channel = label.channels[0];
  const bool inverted = label.flags & CHINFO::kFlagInverted;
  const int top = y + 2;
  const int bottom = y + h - 2;
  auto level = [&](int v) { return (v != 0) != inverted ? top : bottom; };

  std::vector<ColumnLevels> cols;
  const int count = ReduceChannel(channel, w, &cols);
  if (count == 0) return;

  const QFontMetrics fm(overlay->font());
  const bool texts = fm.height() < h && ctx_.textMode != 2;
  const int minText = fm.horizontalAdvance("1 s");
  QPolygon points;
  points.reserve(count * 2 + 4);
  int p = cols[0].first;
  int mark = 0;
  bool firstSegment = true;
  auto segmentText = [&](int endColumn, int segLevel) {
    if (!texts || endColumn - mark <= minText) return;
    const QRect box(QPoint(x + mark, top), QPoint(x + endColumn - 1, bottom - 1));
    QString text;
    if (ctx_.textMode == 1) {
      text = segLevel ? "1" : "0";
    } else if (!firstSegment) {
      // The pulse that ends at this column, measured on its records.
      const qint64 s = qMax(ctx_.Entry(endColumn) - 1, ctx_.Entry(mark));
      qint64 a = 0, b = 0;
      if (FindPulse(s, channel, ctx_.Entry(mark), &a, &b)) {
        const quint64 d = ctx_.store->TimeStampAt(b) - ctx_.store->TimeStampAt(a);
        text = FormatTimeText(d, true, false, ctx_.textMode == 3);
        if (ctx_.textMode == 0 && fm.horizontalAdvance(text + "s") < box.width()) text += "s";
      }
    }
    if (!text.isEmpty() && fm.horizontalAdvance(text) < box.width()) overlay->drawText(box, Qt::AlignCenter, text);
  };
  for (int i = 0; i < count; ++i) {
    const ColumnLevels& c = cols[size_t(i)];
    const int X = x + i;
    if (p != c.first) points << QPoint(X, level(p));
    points << QPoint(X, level(c.first));
    if (c.changes) {
      points << QPoint(X, level(!c.first)) << QPoint(X, level(c.last));
    }
    if (p != c.first || c.changes) {
      if (i > 0 && i < count - 1) segmentText(i, p);
      if (i > 0) firstSegment = false;
      mark = i;
      p = c.last;
    } else {
      p = c.last;
    }
  }
  if (ctx_.textMode == 1 && texts && count - mark > minText) {
    overlay->drawText(QRect(QPoint(x + mark, top), QPoint(x + count - 1, bottom - 1)), Qt::AlignCenter,
                      p ? "1" : "0");
  }
  base->setPen(QPen(colour, 1));
  base->drawPolyline(points);
}

void LogicRowPainter::DrawBusRow(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w, int h,
                                 const QColor& colour) const {
  if (label.radix == 6 || label.radix == 7) DrawBusAnalogChart(base, label, x, y, w, h, colour);
  else DrawBusValueBoxes(base, overlay, label, x, y, w, h, colour);
}

void LogicRowPainter::DrawBusValueBoxes(QPainter* base, QPainter* overlay, const CHINFO& label, int x, int y, int w,
                                        int h, const QColor& colour) const {
  if (w <= 0 || h <= 0 || label.channelCount <= 0 || !label.channels || !ctx_.columnSample) return;
  const qint64 n = ctx_.Count();
  if (n <= 0 || ctx_.ColumnCount() < 2 || ctx_.Entry(0) >= n) return;
  const int top = y + 2;
  const int bottom = y + h - 2;
  const int middle = y + h / 2;
  const std::vector<uchar> mask = ChannelMask(label);
  const int width = ctx_.store->recordBytes;
  auto masked = [&](qint64 i) {
    std::vector<uchar> v(static_cast<size_t>(width));
    for (int k = 0; k < width; ++k) v[size_t(k)] = *ctx_.store->samples->at(i * width + k) & mask[size_t(k)];
    return v;
  };
  const QFontMetrics fm(overlay->font());
  const bool texts = fm.height() < h;
  const int threshold = fm.horizontalAdvance(ValueText(0, label.radix, label.channelCount));
  QPainterPath path;
  const int columns = qMin(w, ctx_.ColumnCount() - 1);
  std::vector<uchar> prev = masked(ctx_.Entry(0));
  qint64 boxRecord = ctx_.Entry(0);
  int F = 0;
  bool dataEnd = false;
  auto boxText = [&](int from, int to) {
    if (!texts || to - from < threshold + 1) return;
    const QString t = ValueText(BusValue(boxRecord, label), label.radix, label.channelCount);
    const QRect box(QPoint(x + from, top), QPoint(x + to - 1, bottom - 1));
    if (fm.horizontalAdvance(t) <= to - from) overlay->drawText(box, Qt::AlignCenter, t);
  };
  for (int i = 0; i < columns; ++i) {
    const qint64 i0 = ctx_.Entry(i);
    const qint64 i1 = ctx_.Entry(i + 1);
    const std::vector<uchar> first = masked(i0);
    const bool inner = RunChangesMasked(i0, i1, mask, first);
    if (i > 0 && (first != prev || inner)) {
      const int E = i;
      const int g = E - F < 3 ? (E - F) / 2 : 2;
      if (F > 0) {
        path.moveTo(x + F + g, bottom);
        path.lineTo(x + F, middle);
        path.lineTo(x + F + g, top);
      } else {
        path.moveTo(x + g, top);
      }
      path.lineTo(x + E - g, top);
      path.lineTo(x + E, middle);
      path.lineTo(x + E - g, bottom);
      path.lineTo(x + (F > 0 ? F + g : g), bottom);
      if (inner) {
        path.moveTo(x + E, bottom);
        path.lineTo(x + E, top);
      }
      boxText(F, E);
      F = E;
      boxRecord = i0;
    }
    prev = i1 > i0 ? masked(i1 - 1) : first;
    if (i1 + 1 >= n) {
      dataEnd = true;
      break;
    }
  }
  // The last box runs to the data end or the right edge of the view.
  const qint64 endTime = qMin(ctx_.lastTimestamp, ctx_.displayStart + ctx_.displayWidth);
  const int c = int(double(endTime - ctx_.displayStart) * w / double(ctx_.displayWidth));
  if (c != F) {
    const int g = c - F <= 2 ? (c - F) / 2 : 2;
    // The last box's left end is bevelled like every other box's, so that
    // it meets the point of the box before it.
    auto leftEnd = [&](int right) {
      if (F > 0) {
        path.moveTo(x + right, bottom);
        path.lineTo(x + F + 2, bottom);
        path.lineTo(x + F, middle);
        path.lineTo(x + F + 2, top);
      } else {
        path.moveTo(x + F, bottom);
        path.lineTo(x + F, top);
      }
    };
    if (dataEnd && ctx_.lastTimestamp < ctx_.displayStart + ctx_.displayWidth) {
      leftEnd(c - g);
      path.lineTo(x + c - g, top);
      path.lineTo(x + c - g, bottom);
    } else if (F == 0) {
      path.moveTo(x, top);
      path.lineTo(x + c, top);
      path.moveTo(x, bottom);
      path.lineTo(x + c, bottom);
    } else {
      leftEnd(c);
      path.lineTo(x + c, top);
    }
    boxText(F, c);
  }
  base->setPen(QPen(colour, 1));
  base->setBrush(Qt::NoBrush);
  base->drawPath(path);
}

void LogicRowPainter::DrawBusAnalogChart(QPainter* base, const CHINFO& label, int x, int y, int w, int h,
                                         const QColor& colour) const {
  const qint64 n = ctx_.Count();
  if (w <= 0 || h <= 0 || label.channelCount <= 0 || n <= 0 || ctx_.displayWidth <= 0) return;
  const int bits = qMin(label.channelCount, 63);
  const double full = double((quint64(1) << bits) - 1);
  const double amplitude = h - 4;
  double yb = y + h - 2;
  if (label.radix == 7) yb -= amplitude / 2;
  auto value = [&](qint64 i) {
    double v = double(BusValue(i, label));
    if (label.radix == 7 && (BusValue(i, label) >> (bits - 1)) & 1) v -= double(quint64(1) << bits);
    return v;
  };
  auto ypos = [&](double v) { return yb - v / full * amplitude; };
  auto pixel = [&](qint64 i) {
    return (double(qint64(ctx_.store->TimeStampAt(i)) - ctx_.displayStart)) * w / double(ctx_.displayWidth);
  };
  const double rightLimit =
      double(qMin(ctx_.lastTimestamp, ctx_.displayStart + ctx_.displayWidth) - ctx_.displayStart) * w /
      double(ctx_.displayWidth);
  const qint64 first = qBound<qint64>(0, ctx_.firstDrawIdx, n - 1);
  const qint64 last = qBound<qint64>(first, ctx_.lastDrawIdx, n - 1);
  QPainterPath path;
  double lastPixel = qMax(0.0, pixel(first));
  double lastValue = value(first);
  path.moveTo(x + lastPixel, ypos(lastValue));
  // Outside state mode a record is looked at only once half a pixel of time
  // passed since the last drawn point.
  const qint64 half = ctx_.displayWidth / qMax(w, 1) / 2;
  quint64 lastTime = ctx_.store->TimeStampAt(first);
  for (qint64 i = first + 1; i <= last; ++i) {
    const quint64 t = ctx_.store->TimeStampAt(i);
    if (!ctx_.stateMode && t <= lastTime + quint64(half)) continue;
    const double v = value(i);
    if (!ctx_.stateMode && v == lastValue) continue;
    const double px = qMin(pixel(i), rightLimit);
    if (lastPixel != 0) path.lineTo(x + px, ypos(lastValue));
    path.lineTo(x + px, ypos(v));
    lastPixel = px;
    lastValue = v;
    lastTime = t;
  }
  path.lineTo(x + rightLimit, ypos(lastValue));
  base->setPen(QPen(colour, 1));
  base->setBrush(Qt::NoBrush);
  base->drawPath(path);
}

void LogicRowPainter::DrawUnavailableRow(QPainter* overlay, int x, int y, int w, int h, const QColor& colour,
                                         const QStringList& texts) {
  if (w <= 0 || h <= 0) return;
  overlay->fillRect(QRect(QPoint(x, y + 2), QPoint(x + w - 1, y + h - 3)), QBrush(colour, Qt::Dense5Pattern));
  const QFontMetrics fm(overlay->font());
  for (const QString& t : texts) {
    if (t.isEmpty()) continue;
    QRect box = fm.boundingRect(t);
    box.moveCenter(QPoint(x + w / 2, y + h / 2));
    overlay->fillRect(box, Qt::black);
    overlay->setPen(Qt::yellow);
    overlay->drawText(box, Qt::AlignCenter, t);
  }
}
