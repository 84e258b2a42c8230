#pragma once

#include <QWidget>
#include <functional>

#include "device/capture/DsoStackDialogRun.h"

// The oscilloscope dialogs an LA page opens live in the oscilloscope area,
// beside this one: the main window hands them in at start-up. Without
// them (tests of the page alone) the page has no dialog to show.
struct LaDsoDialogHooks {
  // Runs the stacking settings dialog on run, parent the page.
  std::function<void(DsoStackDialogRun& run, QWidget* parent)> runStackDialog;
  // Shows the one oscilloscope activity monitor of anchor's top-level
  // window (raised when it is already open).
  std::function<void(QWidget* anchor)> showActivityMonitor;
};

LaDsoDialogHooks& DsoDialogHooks();
