#pragma once

#include "la/MainCtrlPort.h"
#include "la/cLaCaptureControl.h"
#include "la/cLaLoggerControl.h"

class cMainCtrl;

// The logic-analyzer run state a device controller owns: its view of the
// controller, the step-by-step capture control and the logger control.
struct cLaRun {
  explicit cLaRun(cMainCtrl& controller) : port(controller), capture(controller, port), logger(port) {}

  MainCtrlPort port;
  cLaCaptureControl capture;
  cLaLoggerControl logger;
};
