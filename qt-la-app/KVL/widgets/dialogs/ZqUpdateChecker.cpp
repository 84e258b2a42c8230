#include "widgets/dialogs/ZqUpdateChecker.h"

#include "zqplatform/Sleep.h"

void ZqUpdateChecker::ForceStop() { StopRequested = true; }

void ZqUpdateChecker::run() {
  zqplatform::sleepMs(WaitMs);
  emit Done(false, QString());
}
