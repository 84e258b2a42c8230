// A test decoder that draws its row: every kind of drawing object at fixed
// places of the row's rectangle, made with the library's drawing classes.
// Every object's destroy function is wrapped so that each draw call can
// report, at its start, how many objects the earlier calls made and how many
// were destroyed (settings[1]), then the rectangle (settings[2], [3]) and the
// sample range (settings[4]) it was given. settings[0].first = 1 leaves the
// objects in the list at the release call, for the host to destroy.
#include <cstring>

#include "DecoderPluginApi.h"
#include "ZqG_Object.h"

namespace {

int32_t Made = 0;
int32_t Destroyed = 0;
bool KeepOnRelease = false;
void (*Original[32])(PluginDrawObject*) = {};

void LoggedDestroy(PluginDrawObject* self) {
  ++Destroyed;
  Original[self->kind & 31](self);
}

template <typename T>
T* Logged(T* object) {
  auto* header = reinterpret_cast<PluginDrawObject*>(object);
  Original[header->kind & 31] = header->destroy;
  header->destroy = LoggedDestroy;
  ++Made;
  return object;
}

void Add(PluginDrawList* list, PluginDrawObject* object) { ZqG_Append(list, object); }

void SelectPen(PluginDrawList* list, int32_t style, uint32_t colour) {
  ZqG_CPen* pen = Logged(ZqG_CPen::Create(style, 1, colour));
  Add(list, reinterpret_cast<PluginDrawObject*>(Logged(ZqG_Object::SelectPen(pen))));
}

template <typename T>
PluginDrawObject* Object(T* object) {
  return reinterpret_cast<PluginDrawObject*>(Logged(object));
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!info) return 0;
  std::memset(info, 0, sizeof *info);
  info->size = kPluginInfoRecordSize;
  info->version = kPluginInterfaceVersion;
  info->channelCount = 1;
  info->decoderId = -1;
  std::strcpy(info->name, "DRAW");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DrawItQ(_PLUGINCFG* cfg, PluginDrawList* list, const int32_t* rect, int64_t first,
                                 int64_t last, int32_t) {
  if (!list) return 0;
  if (!cfg) {
    if (!KeepOnRelease) ZqG_ReleaseAll(list);
    return 1;
  }
  KeepOnRelease = cfg->settings[0].first == 1;
  cfg->settings[1] = {Made, Destroyed};
  cfg->settings[2] = {rect[0], rect[1]};
  cfg->settings[3] = {rect[2], rect[3]};
  cfg->settings[4] = {int32_t(first), int32_t(last)};
  const int32_t l = rect[0], t = rect[1];
  SelectPen(list, 0, 0x0000FF);  // red
  Add(list, Object(ZqG_PathPoint::Create(kPluginDrawMoveTo, l + 10, t + 2)));
  Add(list, Object(ZqG_PathPoint::Create(kPluginDrawLineTo, l + 10, t + 30)));
  SelectPen(list, 3, 0x00FF00);  // green dash-dot
  Add(list, Object(ZqG_DrawLine::Create(l + 20, t + 10, l + 80, t + 10)));
  SelectPen(list, 4, 0x00FF00);  // style 4: the same
  Add(list, Object(ZqG_DrawLine::Create(l + 20, t + 14, l + 80, t + 14)));
  SelectPen(list, 5, 0x00FF00);  // no line
  Add(list, Object(ZqG_DrawLine::Create(l + 20, t + 20, l + 80, t + 20)));
  SelectPen(list, 0, 0xFF0000);  // blue
  const PluginPointXY line[2] = {{l + 100, t + 2}, {l + 100, t + 30}};
  Add(list, Object(ZqG_Polyline::Create(line, 2)));
  const PluginPointXY lines[4] = {{l + 110, t + 2}, {l + 110, t + 30}, {l + 120, t + 2}, {l + 120, t + 30}};
  const int32_t counts[2] = {2, 2};
  Add(list, Object(ZqG_PolyPolyline::Create(lines, counts, 2)));
  Add(list, Object(ZqG_SetTextColor::Create(0x00FFFF)));  // yellow
  Add(list, Object(ZqG_TextOut::Create("MM", 2, l + 130, t + 2)));
  Add(list, Object(ZqG_TextOut::Create("", 0, l + 160, t + 2)));
  return 1;
}

}  // extern "C"
