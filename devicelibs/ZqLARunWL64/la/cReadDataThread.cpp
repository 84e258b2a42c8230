#include "la/cReadDataThread.h"

#include "la/cCaptureReader.h"

void cReadDataThread::run() { owner_.RunReader(); }
