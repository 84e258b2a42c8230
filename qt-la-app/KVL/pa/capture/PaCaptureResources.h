#pragma once

// Registers the probe pictures, timing pictures and markers of the
// storage-probe settings widgets; calling it again does nothing.
void InitPaCaptureResources();
