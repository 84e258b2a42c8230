#include "device/capture/LaCapturePage.h"

#include "device/capture/XRN_LaCapture.h"

void LaCapturePage::onBreakCapture(XRN_LaCapture& capture) { capture.StopCapture(); }
