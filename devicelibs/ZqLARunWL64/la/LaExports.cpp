// The la exports: step-by-step logic-analyzer capture on a slot's device,
// and the threaded capture read (paReadThread and its progress and status).
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cMainCtrl.h"
#include "interface/ZqLARunCodes.h"
#include "la/cLaRun.h"

namespace {

cLaCaptureControl* captureOf(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller ? &controller->LaRun().capture : nullptr;
}

// The new trigger position travels with the next settings block; some
// families send it at once.
bool sendTriggerPosition(cMainCtrl& controller, bool skipFamily4) {
  const int family = controller.FamilyCode();
  if (family == 3 || family == 11 || (skipFamily4 && family == 4)) return true;
  return controller.SendCmdBlock(zqlarun::kCmdSettings, true, nullptr, 0);
}

}  // namespace

bool laRun(int32_t slot) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture && capture->RunLa();
}

bool laStop(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  controller->LaRun().capture.StopLa();
  controller->LaRun().reader.FreeRaw();
  return true;
}

bool laStopEx(int32_t slot, bool stopTrigger, bool stopStream) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture && capture->StopLaEx(stopTrigger, stopStream);
}

bool laGetStatus(int32_t slot, int32_t* status) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture && capture->GetLaStatus(status);
}

int32_t laRead(int32_t slot, uint32_t* buffer, int32_t bytes) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture ? capture->ReadLa(buffer, bytes) : 0;
}

int32_t laReadSRAM(int32_t slot, uint32_t* buffer, int32_t bytes) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture ? capture->ReadSram(buffer, bytes) : 0;
}

int32_t laReadFWInfo(int32_t slot, void* buffer, int32_t size) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture ? capture->ReadFWInfoBlock(buffer, size) : 0;
}

bool laSetTrigPos(int32_t slot, int32_t memoryMiB, uint32_t preTriggerPercent) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  controller->LaRun().capture.SetTrigPos(static_cast<uint64_t>(static_cast<uint32_t>(memoryMiB)),
                                         preTriggerPercent);
  return sendTriggerPosition(*controller, true);
}

bool laSetTrigPosEx(int32_t slot, uint64_t memoryMiB, uint64_t preTriggerPercent) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  controller->LaRun().capture.SetTrigPos(memoryMiB, preTriggerPercent);
  return sendTriggerPosition(*controller, false);
}

bool laSetTrigState(int32_t slot, int32_t state) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture && capture->SetTrigState(state != 0);
}

bool laEnableForceTrig(int32_t slot) {
  cLaCaptureControl* capture = captureOf(slot);
  return capture && capture->ForceTrigger();
}

uint64_t paReadThread(int32_t slot, void* buffer, uint64_t bytes, bool minimalPreTrigger,
                      int32_t preTriggerPercent) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller
             ? controller->LaRun().reader.StartReadThread(buffer, bytes, minimalPreTrigger, preTriggerPercent)
             : 0;
}

uint64_t paReadThreadInfo(int32_t slot, uint64_t* start, uint64_t* write, uint64_t* trigger) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller ? controller->LaRun().reader.GetReadProgress(start, write, trigger) : 0;
}

int32_t paReadThreadStatus(int32_t slot, uint64_t* keptBytes) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller ? controller->LaRun().reader.GetReadStatus(keptBytes) : 0;
}
