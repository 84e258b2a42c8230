#pragma once

#include <QColor>

// Colour tables shared by every painter of the waveform area.
namespace WaveformPalette {

constexpr int kRowPaletteSize = 20;
// Entry i of the 20-entry row palette; out-of-range indexes give white.
QColor RowColour(int index);
// Palette index of channel n in the 12-entry channel colour sequence.
int ChannelColourIndex(int channel);
// Palette index of cursor i (0 = "A").
int CursorColourIndex(int cursor);
// Letter colour on a cursor tag of palette entry p.
QColor TagLetterColour(int paletteIndex);

QColor Background(int pageType);
inline QColor OddRow() { return QColor(64, 64, 64); }
inline QColor Frame() { return QColor(140, 140, 140); }

}  // namespace WaveformPalette
