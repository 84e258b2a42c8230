#pragma once

// Viewer mode: set while the batch converter runs. The device binding counts
// no devices then, and start-up skips the temporary-file clean-up.
bool IsViewerMode();
void SetViewerMode(bool on);
