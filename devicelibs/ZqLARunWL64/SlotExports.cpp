// Slot exports whose operations belong to the device controller and the
// family parameter encoders. Each runs the slot dispatch (so the current
// slot moves exactly as a host expects) and, until its operation is linked
// in, reports its failure value. The logger exports live with the logger
// (la/LoggerExports.cpp).
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"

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

bool paRun(int32_t slot) { return pendingController<bool>(slot, false); }
bool paStop(int32_t slot) { return pendingController<bool>(slot, false); }
int32_t paRead(int32_t slot, uint32_t*, int32_t) { return pendingController<int32_t>(slot, 0); }
bool paWrite(int32_t slot, int32_t*, int32_t) { return pendingController<bool>(slot, false); }
bool paSendCmd(int32_t slot, int32_t, void*, int32_t) { return pendingController<bool>(slot, false); }
uint64_t paReadThread(int32_t slot, void*, uint64_t, bool, int32_t) {
  return pendingController<uint64_t>(slot, 0);
}
uint64_t paReadThreadInfo(int32_t slot, uint64_t*, uint64_t*, uint64_t*) {
  return pendingController<uint64_t>(slot, 0);
}
int32_t paReadThreadStatus(int32_t slot, uint64_t*) { return pendingController<int32_t>(slot, 0); }
bool paSetReadDatUnit(int32_t slot, int32_t) { return pendingController<bool>(slot, false); }
bool paSetTimeOutValue(int32_t slot, int32_t) { return pendingController<bool>(slot, false); }
void paSetMSOWorkMode(int32_t slot, int32_t) { pendingController(slot, 0); }
void SetFPGAMasterEnd(int32_t slot) { pendingController(slot, 0); }
bool paGetInfo(int32_t slot, int32_t, void*) { return pendingMixed<bool>(slot, false); }
bool paSetInfo(int32_t slot, int32_t, void*) { return pendingController<bool>(slot, false); }
bool laGetChActivity(int32_t slot, void*, int32_t) { return pendingController<bool>(slot, false); }
bool laReadEEPAnalogCabInfo(int32_t slot, void*, int32_t) { return pendingController<bool>(slot, false); }
bool laReadEEPMS3KCabInfo(int32_t slot, void*, int32_t) { return pendingController<bool>(slot, false); }
int32_t paIsConnectDev(int32_t slot) { return pendingController<int32_t>(slot, -2); }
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
bool paSetAutoRef(int32_t slot, int32_t) { return pendingMixed<bool>(slot, false); }
bool paSetBlockSize(int32_t slot, int32_t) { return pendingMixed<bool>(slot, false); }
bool paSetLAThreshold(int32_t slot, int32_t) { return pendingMixed<bool>(slot, false); }
bool paSetI2CThreshold(int32_t slot, int32_t) { return pendingMixed<bool>(slot, false); }
bool paSetLAThresholdEx(int32_t slot, int32_t, uint32_t) { return pendingMixed<bool>(slot, false); }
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
