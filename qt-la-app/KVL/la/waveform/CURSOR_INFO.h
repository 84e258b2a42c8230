#pragma once

#include <QtGlobal>

// The 26 cursors "A" to "Z" of a waveform area: cursor i is shown when its
// flag is set. Passed by pointer to the page and the reports (never stored
// as a file image).
struct CURSOR_INFO {
  static constexpr int kCount = 26;
  bool enabled[kCount];
  qint64 time[kCount];  // ps

  // Cursors A to E enabled, cursor i at i x 500 000 000 ps.
  void SetDefaults() {
    for (int i = 0; i < kCount; ++i) {
      enabled[i] = i < 5;
      time[i] = qint64(i) * 500000000;
    }
  }
};

using LPCURSOR_INFO = CURSOR_INFO*;
