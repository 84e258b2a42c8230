#include "LaCapturePage.h"

#include "XRN_LaCapture.h"

void LaCapturePage::onBreakCapture(XRN_LaCapture& capture) { capture.StopCapture(); }
