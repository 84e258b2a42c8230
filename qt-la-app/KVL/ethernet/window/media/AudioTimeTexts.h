#pragma once

#include <QString>

#include <cstdint>

// The time texts of the audio view: the play-head label ("1:02:05.4"), the
// grid labels ("0:10", "0.25s") and the clock of the time labels ("1:02").
QString FormatPlayheadTime(int64_t ms);
QString FormatAxisTime(int64_t ms, int64_t step);
QString FormatClockTime(int64_t ms);
