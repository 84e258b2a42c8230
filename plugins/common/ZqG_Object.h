#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// The drawing classes of the plug-ins that draw their rows ("DrawItQ"):
// each makes one drawing object of the interface's layout, with the destroy
// function that releases it, so the host can paint it and release what is
// left without any C++ class table crossing the boundary.

// A pen: style (0 solid, 1 dash, 2 dot, 3 and 4 dash-dot, 5 none), width in
// pixels, colour 0x00BBGGRR.
struct ZqG_CPen : PluginDrawPen {
  static ZqG_CPen* Create(int32_t style, int32_t width, uint32_t colour);
};

// Selects a pen (kind 11). It takes the pen over: the pen goes with it.
struct ZqG_Object : PluginDrawObject {
  static ZqG_Object* SelectPen(ZqG_CPen* pen);
};

// A path point: move to (kind 13) or line to (kind 14, draws the path).
struct ZqG_PathPoint : PluginDrawPoint {
  static ZqG_PathPoint* Create(int32_t kind, int32_t x, int32_t y);
};

struct ZqG_Polyline : PluginDrawPolyline {
  // Copies the points.
  static ZqG_Polyline* Create(const PluginPointXY* points, int32_t count);
};

struct ZqG_TextOut : PluginDrawText {
  // The text is cut at 1023 bytes.
  static ZqG_TextOut* Create(const char* text, int32_t length, int32_t x, int32_t y);
};

struct ZqG_DrawLine : PluginDrawLine {
  static ZqG_DrawLine* Create(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

struct ZqG_SetTextColor : PluginDrawTextColour {
  static ZqG_SetTextColor* Create(uint32_t colour);
};

struct ZqG_PolyPolyline : PluginDrawPolyPolyline {
  // Copies the points of all lines and their counts.
  static ZqG_PolyPolyline* Create(const PluginPointXY* points, const int32_t* counts, int32_t lineCount);
};

static_assert(sizeof(ZqG_CPen) == sizeof(PluginDrawPen) && sizeof(ZqG_Object) == sizeof(PluginDrawObject) &&
                  sizeof(ZqG_PathPoint) == sizeof(PluginDrawPoint) &&
                  sizeof(ZqG_Polyline) == sizeof(PluginDrawPolyline) &&
                  sizeof(ZqG_TextOut) == sizeof(PluginDrawText) &&
                  sizeof(ZqG_DrawLine) == sizeof(PluginDrawLine) &&
                  sizeof(ZqG_SetTextColor) == sizeof(PluginDrawTextColour) &&
                  sizeof(ZqG_PolyPolyline) == sizeof(PluginDrawPolyPolyline),
              "the classes add nothing to the interface's layouts");

// Appends an object to the host's list; false (the object destroyed) when
// the list is full. A line equal to the list's last line is skipped.
bool ZqG_Append(PluginDrawList* list, PluginDrawObject* object);
// Destroys every object of the list and sets its count to 0 (the release
// call, DrawItQ with a null record).
void ZqG_ReleaseAll(PluginDrawList* list);
// Width in pixels of a text in the host's font, from the list's table.
int32_t ZqG_TextWidth(const PluginDrawList* list, const char* text, int32_t length);
