#pragma once

#include <QString>
#include <QtGlobal>

// The time scale of the waveform area: the 1-2-5 time/div table and the
// short time texts of the ruler, the cursors and the pulse widths.
namespace WaveformTimeScale {

// 51 steps from 1 ps to 5 x 10^16 ps (index 3k is 10^k, 3k+1 is 2 x 10^k,
// 3k+2 is 5 x 10^k), then 0 at index 51.
constexpr int kTimeDivCount = 52;
constexpr int kDefaultTimeDivIdx = 25;
quint64 TimeDivValue(int index);
// First index whose value is at least ps; -1 when ps is above every value.
int FirstTimeDivIndexAtLeast(quint64 ps);
// Display width of index i across a rectangle of width pixels with divWidth
// pixels per division, rounded half up.
qint64 DisplayWidthFor(int index, int width, int divWidth);

}  // namespace WaveformTimeScale

// A time as "number prefix unit" with at most two decimals: 1500 ps gives
// "1.5 ns". noSecondsUnit drops the "s", noPrefix drops the blank and the
// unit prefix, truncate cuts the decimals instead of rounding half up. A
// rounding carry stays in the same prefix (999999 ps gives "1000 ns").
void FormatTimeText(QString* out, quint64 ps, bool noSecondsUnit, bool truncate, bool noPrefix);
QString FormatTimeText(quint64 ps, bool noSecondsUnit = false, bool truncate = false, bool noPrefix = false);
