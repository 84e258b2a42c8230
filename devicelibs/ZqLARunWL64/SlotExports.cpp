// Slot exports whose operations belong to the device controller and the
// family parameter encoders. Each runs the slot dispatch (so the current
// slot moves exactly as a host expects); those whose operation is not
// linked in yet report their failure value. The logger exports that read files work
// on the root's file logger, which is not part of this frame yet: they
// report failure too.
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"

namespace {

template <typename R>
R pendingController(int32_t slot, R failure) {
  runroot::ControllerOf(slot);
  return failure;
}

template <typename R>
R pendingEncoder(int32_t slot, R failure) {
  runroot::HolderOf(slot);
  return failure;
}

template <typename R>
R pendingMixed(int32_t slot, R failure) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  runroot::MixedOf(slot, &controller, &holder);
  return failure;
}

}  // namespace

bool paSelectProtocol(int32_t slot, uint32_t id) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  controller->ClearMaskHalf();
  cDeviceTable* root = runroot::Root();
  if (id > 100 && root && root->storageMode) id |= 0x80;
  return controller->SelectFWCode(id, false);
}
bool paSelectProtocolEx(int32_t slot, uint32_t, uint64_t, bool) {
  return pendingController<bool>(slot, false);
}
bool paSelectProtocolOC(int32_t slot, uint32_t, uint64_t, bool, bool) {
  return pendingController<bool>(slot, false);
}
bool paRun(int32_t slot) { return pendingController<bool>(slot, false); }
bool paStop(int32_t slot) { return pendingController<bool>(slot, false); }
int32_t paRead(int32_t slot, uint32_t*, int32_t) { return pendingController<int32_t>(slot, 0); }
bool paWrite(int32_t slot, int32_t*, int32_t) { return pendingController<bool>(slot, false); }
bool paSendCmd(int32_t slot, int32_t type, void* data, int32_t length) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller || type < 0 || type > 255) return false;
  const uint8_t t = static_cast<uint8_t>(type);
  if (data)
    return length >= 0 && controller->SendCmdBlock(t, false, static_cast<const uint8_t*>(data), length);
  return controller->SendSettings(t, false);
}
uint64_t paReadThread(int32_t slot, void*, uint64_t, bool, int32_t) {
  return pendingController<uint64_t>(slot, 0);
}
uint64_t paReadThreadInfo(int32_t slot, uint64_t*, uint64_t*, uint64_t*) {
  return pendingController<uint64_t>(slot, 0);
}
int32_t paReadThreadStatus(int32_t slot, uint64_t*) { return pendingController<int32_t>(slot, 0); }
bool paSetReadDatUnit(int32_t slot, int32_t unit) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->SetReadUnit(unit);
}
bool paSetTimeOutValue(int32_t slot, int32_t value) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && value >= 0 && controller->SetTimeOut(static_cast<uint32_t>(value));
}
void paSetMSOWorkMode(int32_t slot, int32_t mode) {
  if (cMainCtrl* controller = runroot::ControllerOf(slot))
    controller->SetMsoWorkMode(static_cast<uint32_t>(mode));
}
void SetFPGAMasterEnd(int32_t slot) {
  if (cMainCtrl* controller = runroot::ControllerOf(slot)) controller->SetMasterEnd();
}
bool paGetInfo(int32_t slot, int32_t item, void* buffer) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  return runroot::MixedOf(slot, &controller, &holder) && controller->GetInfo(item, buffer);
}
bool paSetInfo(int32_t slot, int32_t item, void* pointer) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->SetInfo(item, pointer);
}
bool laGetChActivity(int32_t slot, void* buffer, int32_t channels) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->GetChActivity(static_cast<uint8_t*>(buffer), channels);
}
bool laReadEEPAnalogCabInfo(int32_t slot, void* buffer, int32_t size) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->ReadAnalogCal(static_cast<uint8_t*>(buffer), size);
}
bool laReadEEPMS3KCabInfo(int32_t slot, void* buffer, int32_t size) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->ReadCalTable(static_cast<uint8_t*>(buffer), size);
}
int32_t paIsConnectDev(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller ? controller->IsConnected() : -2;
}
bool paInitReadQueue(int32_t slot, int32_t, int32_t) { return pendingController<bool>(slot, false); }
bool paReadQueueData(int32_t slot, uint32_t**, int32_t*) { return pendingController<bool>(slot, false); }
int32_t paReadQueueDataCnt(int32_t slot) { return runroot::ControllerOf(slot) ? 1 : 0; }
void paCloseReadQueue(int32_t slot) { pendingController(slot, 0); }
void paPauseReadQueue(int32_t slot, bool) { pendingController(slot, 0); }
void paReadQueueClear(int32_t slot) { pendingController(slot, 0); }
bool Px_Init(int32_t slot) { return pendingController<bool>(slot, false); }
bool Px_Close(int32_t slot) { return pendingController<bool>(slot, false); }
int32_t Px_Read(int32_t slot, int32_t, uint32_t*, int32_t, uint32_t*) {
  return pendingController<int32_t>(slot, -1);
}
int32_t Px_Write(int32_t slot, uint32_t*, int32_t, uint32_t*) { return pendingController<int32_t>(slot, -1); }
int32_t Px_DequeueEvent(int32_t slot, uint64_t, uint64_t, uint64_t, int32_t) {
  return pendingController<int32_t>(slot, -1);
}
int32_t pxWaitOnEvent(int32_t slot, uint32_t, int32_t, int32_t*) {
  return pendingController<int32_t>(slot, -1);
}
bool pxSelectLaSlot(int32_t slot, bool) {
  runroot::HolderOf(slot);
  return true;
}
bool paEnableLAMode(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paEnablePureLAMode(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paEnableNoPAMode(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paSetChMask(int32_t slot, uint64_t) { return pendingEncoder<bool>(slot, false); }
bool paEnableExtPin(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paSelectExtPin(int32_t slot, uint32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetTrigIn(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paSetTrigOutBehavior(int32_t slot, bool, uint32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetPassCnt(int32_t slot, uint32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetVoltDetect(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paSetFreqOut(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paSetChWidth(int32_t slot, int32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetGlitchFilter(int32_t slot, uint64_t, int32_t, int32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetSchmittEnable(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paSetTrigDelay(int32_t slot, uint32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetChannelDeskew(int32_t slot, uint64_t, uint32_t) { return pendingEncoder<bool>(slot, false); }
bool paSetSelI2CPort(int32_t slot, bool) { return pendingEncoder<bool>(slot, false); }
bool paTuningParam(int32_t slot, int32_t, uint64_t) { return pendingEncoder<bool>(slot, false); }
bool paSetStateMode(int32_t slot, bool, bool) { return pendingEncoder<bool>(slot, false); }
bool paSetStateModeEx(int32_t slot, bool, uint64_t) { return pendingEncoder<bool>(slot, false); }
bool paSetDSOSampleRate(int32_t slot, uint64_t) { return pendingEncoder<bool>(slot, false); }
bool paSetDDRParam(int32_t slot, uint32_t, uint64_t) { return pendingEncoder<bool>(slot, false); }
bool paSetGTXParam(int32_t slot, uint32_t, uint64_t) { return pendingEncoder<bool>(slot, false); }
bool paSetSampleRate(int32_t slot, uint64_t) { return pendingMixed<bool>(slot, false); }
bool paSetAutoRef(int32_t slot, int32_t value) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  controller->SetAutoRef(value);
  return true;
}
bool paSetBlockSize(int32_t slot, int32_t size) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  return runroot::MixedOf(slot, &controller, &holder) && size >= 0 &&
         controller->SetBlockSize(static_cast<uint32_t>(size));
}
bool paSetLAThreshold(int32_t slot, int32_t millivolts) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  controller->SetThreshold(0, millivolts);
  return true;
}
bool paSetI2CThreshold(int32_t slot, int32_t) { return pendingMixed<bool>(slot, false); }
bool paSetLAThresholdEx(int32_t slot, int32_t millivolts, uint32_t pod) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  holder->Encoder()->SetThreshold(static_cast<int>(pod), millivolts);
  if (pod != 0 && controller->IsPxFamily()) controller->SetPodThreshold(-1);
  return true;
}
bool paSetChMaskLo(int32_t slot, uint64_t) { return pendingMixed<bool>(slot, false); }
bool paSetChMaskHi(int32_t slot, uint64_t) { return pendingMixed<bool>(slot, false); }
bool laRun(int32_t slot) { return pendingController<bool>(slot, false); }
bool laStop(int32_t slot) { return pendingController<bool>(slot, false); }
bool laStopEx(int32_t slot, bool, bool) { return pendingController<bool>(slot, false); }
bool laGetStatus(int32_t slot, int32_t*) { return pendingController<bool>(slot, false); }
int32_t laRead(int32_t slot, uint32_t*, int32_t) { return pendingController<int32_t>(slot, 0); }
int32_t laReadSRAM(int32_t slot, uint32_t*, int32_t) { return pendingController<int32_t>(slot, 0); }
int32_t laReadFWInfo(int32_t slot, void*, int32_t) { return pendingController<int32_t>(slot, 0); }
bool laSetTrigPos(int32_t slot, int32_t, uint32_t) { return pendingController<bool>(slot, false); }
bool laSetTrigPosEx(int32_t slot, uint64_t, uint64_t) { return pendingController<bool>(slot, false); }
bool laSetTrigState(int32_t slot, int32_t) { return pendingController<bool>(slot, false); }
bool laEnableForceTrig(int32_t slot) { return pendingController<bool>(slot, false); }
bool laLogInit(int32_t slot) { return pendingController<bool>(slot, false); }
bool laLogClose(int32_t slot) { return pendingController<bool>(slot, false); }
bool laLogStart(int32_t slot, const char*, const void*, int32_t, char*, int32_t, uint64_t) {
  return pendingController<bool>(slot, false);
}
bool laLogStop(int32_t slot) { return pendingController<bool>(slot, false); }
bool laLogCancel(int32_t slot) { return pendingController<bool>(slot, false); }
int32_t laLogGetInfo(int32_t slot, void*) { return pendingController<int32_t>(slot, 0); }
int32_t laLogGetError(int32_t slot) { return pendingController<int32_t>(slot, 0); }
bool laLogGetDiskInfo(int32_t slot, int32_t, int32_t*, int32_t*) {
  return pendingController<bool>(slot, false);
}
bool laLogReadFile(const char*) { return false; }
int32_t laLogReadHeader(void*, int32_t) { return 0; }
int32_t laLogReadUserParam(void*, int32_t) { return 0; }
int32_t laLogReadData(void*, int32_t) { return 0; }
bool laLogSetSplitBaseSize(int32_t) { return false; }
int64_t laLogSplitFile(const char*, const char*, int32_t) { return 0; }
bool laLogSplitFileInfo(const char*, int32_t, void*) { return false; }
bool laLogSplitFileRead(const char*, int32_t, void*, int32_t) { return false; }
