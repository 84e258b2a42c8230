#include "decode/PluginDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cstring>
#include <new>

namespace {

QColor Packed(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

Qt::PenStyle MapStyle(int style) {
  switch (style) {
    case 0:
      return Qt::SolidLine;
    case 1:
      return Qt::DashLine;
    case 2:
      return Qt::DotLine;
    case 3:
    case 4:  // dash-dot as well, not dash-dot-dot
      return Qt::DashDotLine;
    default:
      return Qt::NoPen;
  }
}

}  // namespace

PluginDrawing::PluginDrawing(QPainter* painter) {
  std::memset(&list_, 0, sizeof list_);
  list_.objects = new (std::nothrow) PluginDrawObject*[kPluginDrawListCapacity]();
  list_.textColour = 0x00FFFFFF;
  for (int32_t& v : list_.lastLine) v = -1;
  std::memset(list_.charWidths, 8, sizeof list_.charWidths);
  list_.lineHeight = 18;
  if (painter) {
    const QFontMetrics metrics(painter->font());
    for (int c = 0; c < 256; ++c)
      list_.charWidths[c] = quint8(qBound(0, metrics.horizontalAdvance(QChar(ushort(c))), 255));
    list_.lineHeight = metrics.height();
  }
}

PluginDrawing::~PluginDrawing() {
  if (!list_.objects) return;
  const int n = qBound(0, list_.objectCount, int(kPluginDrawListCapacity));
  for (int i = 0; i < n; ++i) {
    PluginDrawObject* object = list_.objects[i];
    if (object && object->destroy) object->destroy(object);
  }
  delete[] list_.objects;
}

void PluginDrawing::Paint(QPainter* painter, int left, double scale, double offset) {
  if (!painter || !list_.objects) return;
  auto corrected = [&](const PluginPointXY& p) { return QPointF((p.x - left) * scale - offset + left, p.y); };
  QPainterPath path;
  const int n = qBound(0, list_.objectCount, int(kPluginDrawListCapacity));
  for (int i = 0; i < n; ++i) {
    const PluginDrawObject* object = list_.objects[i];
    if (!object) continue;
    switch (object->kind) {
      case kPluginDrawSelectPen: {
        const auto* pen = reinterpret_cast<const PluginDrawPen*>(object->pen);
        if (pen && pen->header.kind == kPluginDrawPen) {
          QPen qpen(Packed(pen->colour), qMax(0, pen->width), MapStyle(pen->style));
          painter->setPen(qpen);
        }
        break;
      }
      case kPluginDrawMoveTo: {
        const auto* point = reinterpret_cast<const PluginDrawPoint*>(object);
        path.moveTo(point->x, point->y);
        break;
      }
      case kPluginDrawLineTo: {
        const auto* point = reinterpret_cast<const PluginDrawPoint*>(object);
        path.lineTo(point->x, point->y);
        painter->drawPath(path);
        path = QPainterPath();
        break;
      }
      case kPluginDrawPolyline: {
        const auto* line = reinterpret_cast<const PluginDrawPolyline*>(object);
        if (!line->points || line->count <= 0) break;
        QPolygonF polygon;
        polygon.reserve(line->count);
        for (int k = 0; k < line->count; ++k) polygon << corrected(line->points[k]);
        painter->drawPolyline(polygon);
        break;
      }
      case kPluginDrawTextOut: {
        const auto* out = reinterpret_cast<const PluginDrawText*>(object);
        const int length = qBound(0, out->length, 1023);
        const QString text = QString::fromLatin1(out->text, int(strnlen(out->text, size_t(length))));
        painter->setPen(QPen(Packed(list_.textColour), 1, Qt::SolidLine));
        const QFontMetrics metrics(painter->font());
        painter->drawText(QRect(out->x, out->y, metrics.horizontalAdvance(text), metrics.height()),
                          Qt::AlignLeft | Qt::AlignTop, text);
        break;
      }
      case kPluginDrawLine: {
        const auto* line = reinterpret_cast<const PluginDrawLine*>(object);
        QPainterPath segment;
        segment.moveTo(line->x1, line->y1);
        segment.lineTo(line->x2, line->y2);
        painter->drawPath(segment);
        path = QPainterPath();
        break;
      }
      case kPluginDrawSetTextColour:
        list_.textColour = reinterpret_cast<const PluginDrawTextColour*>(object)->colour;
        break;
      case kPluginDrawPolyPolyline: {
        const auto* lines = reinterpret_cast<const PluginDrawPolyPolyline*>(object);
        if (!lines->points || !lines->counts) break;
        const PluginPointXY* p = lines->points;
        for (int l = 0; l < lines->lineCount; ++l) {
          const int count = qMax(0, lines->counts[l]);
          QPolygonF polygon;
          polygon.reserve(count);
          for (int k = 0; k < count; ++k) polygon << corrected(p[k]);
          painter->drawPolyline(polygon);
          p += count;
        }
        break;
      }
      default:
        break;
    }
  }
}
