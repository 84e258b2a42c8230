#include "ZqG_Object.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

template <typename T>
void DestroyAs(PluginDrawObject* self) {
  delete reinterpret_cast<T*>(self);
}

// A select-pen object owns its pen: the pen goes with it, whoever releases
// it, and is never released twice.
void DestroySelectPen(PluginDrawObject* self) {
  if (self->pen && self->pen->destroy) self->pen->destroy(self->pen);
  delete reinterpret_cast<ZqG_Object*>(self);
}

void DestroyPolyline(PluginDrawObject* self) {
  auto* line = reinterpret_cast<ZqG_Polyline*>(self);
  delete[] line->points;
  delete line;
}

void DestroyPolyPolyline(PluginDrawObject* self) {
  auto* lines = reinterpret_cast<ZqG_PolyPolyline*>(self);
  delete[] lines->points;
  delete[] lines->counts;
  delete lines;
}

template <typename T>
T* Make(int32_t kind, void (*destroy)(PluginDrawObject*)) {
  T* object = new (std::nothrow) T;
  if (!object) return nullptr;
  std::memset(static_cast<void*>(object), 0, sizeof(T));
  PluginDrawObject* header = reinterpret_cast<PluginDrawObject*>(object);
  header->destroy = destroy;
  header->kind = kind;
  return object;
}

}  // namespace

ZqG_CPen* ZqG_CPen::Create(int32_t style, int32_t width, uint32_t colour) {
  ZqG_CPen* pen = Make<ZqG_CPen>(kPluginDrawPen, DestroyAs<ZqG_CPen>);
  if (!pen) return nullptr;
  pen->style = style;
  pen->width = width;
  pen->colour = colour;
  return pen;
}

ZqG_Object* ZqG_Object::SelectPen(ZqG_CPen* pen) {
  ZqG_Object* object = Make<ZqG_Object>(kPluginDrawSelectPen, DestroySelectPen);
  if (object) object->pen = pen ? &pen->header : nullptr;
  return object;
}

ZqG_PathPoint* ZqG_PathPoint::Create(int32_t kind, int32_t x, int32_t y) {
  ZqG_PathPoint* point = Make<ZqG_PathPoint>(
      kind == kPluginDrawLineTo ? kPluginDrawLineTo : kPluginDrawMoveTo, DestroyAs<ZqG_PathPoint>);
  if (!point) return nullptr;
  point->x = x;
  point->y = y;
  return point;
}

ZqG_Polyline* ZqG_Polyline::Create(const PluginPointXY* points, int32_t count) {
  ZqG_Polyline* line = Make<ZqG_Polyline>(kPluginDrawPolyline, DestroyPolyline);
  if (!line) return nullptr;
  count = points ? std::max(count, 0) : 0;
  line->points = count > 0 ? new (std::nothrow) PluginPointXY[size_t(count)] : nullptr;
  line->count = line->points ? count : 0;
  if (line->points) std::memcpy(line->points, points, size_t(count) * sizeof(PluginPointXY));
  return line;
}

ZqG_TextOut* ZqG_TextOut::Create(const char* text, int32_t length, int32_t x, int32_t y) {
  ZqG_TextOut* out = Make<ZqG_TextOut>(kPluginDrawTextOut, DestroyAs<ZqG_TextOut>);
  if (!out) return nullptr;
  length = text ? std::clamp(length, 0, int32_t(sizeof out->text) - 1) : 0;
  if (length > 0) std::memcpy(out->text, text, size_t(length));
  out->length = length;
  out->x = x;
  out->y = y;
  return out;
}

ZqG_DrawLine* ZqG_DrawLine::Create(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  ZqG_DrawLine* line = Make<ZqG_DrawLine>(kPluginDrawLine, DestroyAs<ZqG_DrawLine>);
  if (!line) return nullptr;
  line->x1 = x1;
  line->y1 = y1;
  line->x2 = x2;
  line->y2 = y2;
  return line;
}

ZqG_SetTextColor* ZqG_SetTextColor::Create(uint32_t colour) {
  ZqG_SetTextColor* object = Make<ZqG_SetTextColor>(kPluginDrawSetTextColour, DestroyAs<ZqG_SetTextColor>);
  if (object) object->colour = colour;
  return object;
}

ZqG_PolyPolyline* ZqG_PolyPolyline::Create(const PluginPointXY* points, const int32_t* counts,
                                           int32_t lineCount) {
  ZqG_PolyPolyline* lines = Make<ZqG_PolyPolyline>(kPluginDrawPolyPolyline, DestroyPolyPolyline);
  if (!lines) return nullptr;
  if (!points || !counts || lineCount <= 0) return lines;
  int64_t total = 0;
  for (int32_t i = 0; i < lineCount; ++i) total += std::max(counts[i], 0);
  lines->counts = new (std::nothrow) int32_t[size_t(lineCount)];
  lines->points = total > 0 ? new (std::nothrow) PluginPointXY[size_t(total)] : nullptr;
  if (!lines->counts || (total > 0 && !lines->points)) return lines;
  for (int32_t i = 0; i < lineCount; ++i) lines->counts[i] = std::max(counts[i], 0);
  if (total > 0) std::memcpy(lines->points, points, size_t(total) * sizeof(PluginPointXY));
  lines->lineCount = lineCount;
  return lines;
}

bool ZqG_Append(PluginDrawList* list, PluginDrawObject* object) {
  if (!object) return false;
  if (!list || !list->objects || list->objectCount < 0 || list->objectCount >= kPluginDrawListCapacity) {
    object->destroy(object);
    return false;
  }
  if (object->kind == kPluginDrawLine) {
    const auto* line = reinterpret_cast<const ZqG_DrawLine*>(object);
    const int32_t coordinates[4] = {line->x1, line->y1, line->x2, line->y2};
    if (std::memcmp(coordinates, list->lastLine, sizeof coordinates) == 0) {
      object->destroy(object);
      return true;
    }
    std::memcpy(list->lastLine, coordinates, sizeof coordinates);
  }
  list->objects[list->objectCount++] = object;
  return true;
}

void ZqG_ReleaseAll(PluginDrawList* list) {
  if (!list || !list->objects) return;
  const int32_t n = std::clamp(list->objectCount, 0, int32_t(kPluginDrawListCapacity));
  for (int32_t i = 0; i < n; ++i) {
    PluginDrawObject* object = list->objects[i];
    list->objects[i] = nullptr;
    if (object && object->destroy) object->destroy(object);
  }
  list->objectCount = 0;
}

int32_t ZqG_TextWidth(const PluginDrawList* list, const char* text, int32_t length) {
  if (!list || !text) return 0;
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) width += list->charWidths[uint8_t(text[i])];
  return width;
}
