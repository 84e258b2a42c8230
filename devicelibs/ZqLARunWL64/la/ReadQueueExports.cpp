// The read queue of protocol-analyzer captures.
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"
#include "cMainCtrl.h"
#include "la/cLaRun.h"

bool paInitReadQueue(int32_t slot, int32_t sizeKiB, int32_t) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  int32_t noLimit = 0;
  controller->SetInfo(4115, &noLimit);
  return controller->LaRun().queue.OpenReadQueue(sizeKiB);
}

bool paReadQueueData(int32_t slot, uint32_t** data, int32_t* length) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  const int32_t limit = controller->ReadLimit();
  controller->LaRun().queue.SetReadLimit(&limit);
  return controller->LaRun().queue.ReadQueueData(data, length);
}

void paCloseReadQueue(int32_t slot) {
  if (cMainCtrl* controller = runroot::ControllerOf(slot)) controller->LaRun().queue.CloseReadQueue();
}

void paPauseReadQueue(int32_t slot, bool) {
  if (cDeviceTable* root = runroot::Root()) root->AcceptSlot(slot);
}

void paReadQueueClear(int32_t slot) { runroot::ControllerOf(slot); }
