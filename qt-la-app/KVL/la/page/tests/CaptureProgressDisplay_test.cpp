#include "la/page/CaptureProgressDisplay.h"
#include "core/ValueFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptureProgressDisplay, TextsValuesAndStopButton) {
  struct Case {
    double progress;
    int code;
    bool hasSamples;
    QString text;
    int value;
    bool stop, busy;
  };
  const Case cases[] = {
      {0.12345, 1, true, "Data Transferring... 12.34%", 1234, false, true},
      {0.5, 0, true, "Capturing... 50.00%", 5000, false, true},
      {1.0, 1, true, "Data Transferring... 100.00%", 10000, false, true},
      {0.3, 2, true, "Data Processing..", 10000, false, true},
      {1.0, 4, true, "Capture Finished!!", 10000, false, false},
      {0.25, 5, true, "Analyzing... 25.00%", 2500, true, true},
      {1.0, 6, true, "Analysis Finished!!", 10000, false, false},
      {1.0, 6, false, "", 10000, false, false},
      {0.4, 15, true, "Searching Report... 40.00%", 4000, true, true},
      {0.0, 17, true, "SWFilter Start", 0, false, true},
      {0.0, 28, true, "Capture Failed!!", 0, false, false},
      {0.07, 99, true, "Capturing... 7.00%", 700, false, true},
  };
  for (const Case& c : cases) {
    const CaptureProgressDisplay d = CaptureProgressDisplay::From(c.progress, c.code, c.hasSamples);
    EXPECT_EQ(d.text, c.text) << c.code;
    EXPECT_EQ(d.value, c.value) << c.code;
    EXPECT_EQ(d.stopShown, c.stop) << c.code;
    EXPECT_EQ(d.busy, c.busy) << c.code;
  }
}

TEST(CaptureProgressDisplay, TriggerStatesAndMarks) {
  const int code = 8 | (5 << 16) | (1 << 24);
  EXPECT_EQ(CaptureProgressDisplay::From(0.5, code, true).text,
            "Wait For Trigger... " + FormatPercent(0.5) + " (Trigger State #5) - Transitional Storage");
  EXPECT_EQ(CaptureProgressDisplay::From(0.5, 9 | (1 << 25), true).text,
            "Post-Trigger... " + FormatPercent(0.5) + " [Force Triggered]");
  EXPECT_EQ(CaptureProgressDisplay::From(0.5, 7, true).text, "Pre-Trigger... " + FormatPercent(0.5));
}

}  // namespace
