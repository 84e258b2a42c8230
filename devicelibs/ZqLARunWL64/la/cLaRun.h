#pragma once

#include "la/MainCtrlPort.h"
#include "la/cLaLoggerControl.h"

class cMainCtrl;

// The logic-analyzer run state a device controller owns: its view of the
// controller and the logger control.
struct cLaRun {
  explicit cLaRun(cMainCtrl& controller) : port(controller), logger(port) {}

  MainCtrlPort port;
  cLaLoggerControl logger;
};
