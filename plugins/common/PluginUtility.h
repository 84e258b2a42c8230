#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Small helpers that several plug-ins share: report-cell quoting, the
// min/max reduction of dense values into a drawable polyline, the pen
// colours of the drawing plug-ins, the value-text shortcuts and the live
// test of the audio reports.

// Writes length bytes of text for a report cell: bytes below 0x1E (taken as
// signed, so every byte from 0x80 up too) become '.', a double quote or a
// backslash gets a backslash before it, and with quote set the text is put
// between double quotes. A NUL ends the output unless length is 0 (then
// nothing is written). Returns length + 1 + the escapes + 1 for a closing
// quote. out holds 2 x length + 3 bytes.
int32_t QuoteCsvField(char* out, const char* text, int32_t length, bool quote);

using PluginPoint = PluginPointXY;

// Keeps four points per x (first value, maximum, minimum, last value), so
// that one polyline through them draws the whole range of values at each
// x. points must have room for four more points.
void AddMinMaxPoint(PluginPoint* points, int32_t* count, int32_t x, int32_t y);

// Pen colours 0x00BBGGRR of the drawing plug-ins: table A (classic colours)
// or table B (for dark backgrounds); an index outside 0..15 gives entry 0.
uint32_t PenColor(int32_t index, bool tableB);

// FormatValueText with the plain ASCII name table and with the one prepared
// for quoted report text.
int32_t FormatValueTextPlain(uint32_t flags, uint32_t value, int32_t radix, int32_t width, char* out,
                             int32_t size);
int32_t FormatValueTextQuoted(uint32_t flags, uint32_t value, int32_t radix, int32_t width, char* out,
                              int32_t size);

// True while the host decodes live and any of a, b, c holds.
bool IsLiveWithAnyFlag(const _PLUGINCFG* cfg, bool a, bool b, bool c);
