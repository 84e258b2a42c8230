#include "la/waveform/WaveformPalette.h"

namespace WaveformPalette {

namespace {
const int kRows[kRowPaletteSize][3] = {
    {255, 255, 255}, {155, 155, 155}, {237, 28, 36},  {255, 127, 39},  {255, 242, 0},
    {24, 234, 2},    {0, 162, 232},   {255, 60, 151}, {163, 73, 164},  {255, 174, 201},
    {255, 201, 14},  {239, 228, 176}, {181, 230, 29}, {153, 217, 234}, {112, 146, 190},
    {200, 191, 231}, {0, 0, 0},       {0, 0, 0},      {0, 0, 0},       {0, 0, 0}};
const int kChannelSequence[12] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
const int kCursorColours[26] = {5, 4, 13, 7, 6, 12, 14, 0, 1, 3, 8, 9, 10,
                                11, 15, 5, 4, 13, 7, 2, 12, 14, 0, 1, 3, 8};
const int kTagLetters[16] = {16, 0, 16, 16, 16, 16, 4, 0, 0, 16, 16, 16, 16, 16, 0, 16};
}  // namespace

QColor RowColour(int index) {
  if (index < 0 || index >= kRowPaletteSize) return QColor(255, 255, 255);
  return QColor(kRows[index][0], kRows[index][1], kRows[index][2]);
}

int ChannelColourIndex(int channel) {
  if (channel < 0) channel = 0;
  return kChannelSequence[(channel + 8) % 12];
}

int CursorColourIndex(int cursor) { return kCursorColours[(cursor % 26 + 26) % 26]; }

QColor TagLetterColour(int paletteIndex) {
  return RowColour(kTagLetters[(paletteIndex % 16 + 16) % 16]);
}

QColor Background(int pageType) { return pageType == 1 ? QColor(200, 229, 255) : QColor(203, 230, 230); }

}  // namespace WaveformPalette
