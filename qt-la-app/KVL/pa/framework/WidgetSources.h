#pragma once

// The shared widgets sit below the device and protocol-analyzer areas, so
// the program hands them what they need to know of the current device and
// of the protocol names once at start.
void InstallWidgetSources();
