#pragma once

#include <QString>

// What the LA page's status bar shows for one capture progress report: the
// text, the progress-bar value (0..10000), whether the stop button shows
// and whether the page counts as busy. The low 16 bits of the state code
// select the text; bits 16-23 carry a trigger state, bit 24 marks
// transitional storage and bit 25 a forced trigger.
struct CaptureProgressDisplay {
  QString text;
  int value = 0;
  bool stopShown = false;
  bool busy = false;

  static CaptureProgressDisplay From(double dbProgress, int iCaptureFlag, bool hasSamples);
};
