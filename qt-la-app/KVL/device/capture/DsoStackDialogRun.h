#pragma once

#include "dso/link/DsoStackSettings.h"

// One run of the oscilloscope stacking settings dialog as the capture
// controller asks its page for it: the settings in force go in, the
// dialog's settings and how it was closed come back.
struct DsoStackDialogRun {
  DsoStackSettings settings;
  bool accepted = false;
  // The user switched between the legacy drivers and the generic stack.
  bool routeSwitched = false;
  // The user changed a per-brand override: the generic route reconnects
  // even to the same instrument.
  bool reconnect = false;
  // The own-brand model the dialog found (kept as the oscilloscope value).
  int modelNumber = 0;
};
