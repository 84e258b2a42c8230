#include "la/LALogThread.h"

#include "la/cLaLoggerControl.h"

void LALogThread::run() { owner_.RunLoop(); }
