#pragma once

#include "la/MainCtrlPort.h"
#include "la/cCaptureReader.h"
#include "la/cLaCaptureControl.h"
#include "la/cLaLoggerControl.h"
#include "la/cPaReadQueue.h"

class cMainCtrl;

// The logic-analyzer run state a device controller owns: its view of the
// controller, the step-by-step capture control, the capture reader, the
// protocol-analyzer read queue and the logger control.
struct cLaRun {
  explicit cLaRun(cMainCtrl& controller)
      : port(controller),
        capture(controller, port),
        reader(controller, port, capture),
        queue(port, reader.Buffer(), controller.InfoBlock()),
        logger(port) {}

  MainCtrlPort port;
  cLaCaptureControl capture;
  cCaptureReader reader;
  cPaReadQueue queue;
  cLaLoggerControl logger;
};
