#include "PluginUtility.h"

#include "ValueText.h"

int32_t QuoteCsvField(char* out, const char* text, int32_t length, bool quote) {
  if (length <= 0 || !out || !text) return 0;
  char* p = out;
  int32_t escapes = 0;
  if (quote) *p++ = '"';
  for (int32_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (static_cast<int8_t>(c) < 30) {
      *p++ = '.';
    } else if (c == '"' || c == '\\') {
      *p++ = '\\';
      *p++ = c;
      ++escapes;
    } else {
      *p++ = c;
    }
  }
  if (quote) *p++ = '"';
  *p = 0;
  return length + 1 + escapes + (quote ? 1 : 0);
}

void AddMinMaxPoint(PluginPoint* points, int32_t* count, int32_t x, int32_t y) {
  if (!points || !count) return;
  const int32_t n = *count;
  if (n >= 4 && points[n - 4].x == x) {
    if (y > points[n - 3].y) points[n - 3].y = y;
    if (y < points[n - 2].y) points[n - 2].y = y;
    points[n - 1].y = y;
    return;
  }
  for (int k = 0; k < 4; ++k) points[n + k] = {x, y};
  *count = n + 4;
}

uint32_t PenColor(int32_t index, bool tableB) {
  static const uint32_t kTableA[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  static const uint32_t kTableB[16] = {0xFFFFFF, 0x9B9B9B, 0x241CED, 0x277FFF, 0x00F2FF, 0x02EA18,
                                       0xE8A200, 0x973CFF, 0xA449A3, 0xC9AEFF, 0x0EC9FF, 0xB0E4EF,
                                       0x1DE6B5, 0xEAD999, 0xBE9270, 0xE7BFC8};
  const uint32_t* table = tableB ? kTableB : kTableA;
  return index >= 0 && index < 16 ? table[index] : table[0];
}

int32_t FormatValueTextPlain(uint32_t flags, uint32_t value, int32_t radix, int32_t width, char* out,
                             int32_t size) {
  return FormatValueText(flags, value, radix, width, out, size, AsciiNames());
}

int32_t FormatValueTextQuoted(uint32_t flags, uint32_t value, int32_t radix, int32_t width, char* out,
                              int32_t size) {
  return FormatValueText(flags, value, radix, width, out, size, AsciiNamesCsv());
}

bool IsLiveWithAnyFlag(const _PLUGINCFG* cfg, bool a, bool b, bool c) {
  return cfg && cfg->liveHandle && (a || b || c);
}
