// Slot exports whose operations belong to the device controller and the
// family parameter encoders. Each runs the slot dispatch (so the current
// slot moves exactly as a host expects); those whose operation is not
// linked in yet report their failure value. Protocol selection and the
// logger exports live in la/.
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "px/PxExports.h"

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

bool paSendCmd(int32_t slot, int32_t type, void* data, int32_t length) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller || type < 0 || type > 255) return false;
  const uint8_t t = static_cast<uint8_t>(type);
  if (data)
    return length >= 0 && controller->SendCmdBlock(t, false, static_cast<const uint8_t*>(data), length);
  return controller->SendSettings(t, false);
}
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
int32_t paReadQueueDataCnt(int32_t slot) { return runroot::ControllerOf(slot) ? 1 : 0; }
// The packet family's channel: the controller's cPxCtrl, for reads, writes
// and events only while the device is connected.
namespace {

zqpx::cPxCtrl* PxOf(int32_t slot, bool connected) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller || (connected && !controller->ConnectedFlag())) return nullptr;
  return controller->PxCtrl();
}

}  // namespace

bool Px_Init(int32_t slot) { return zqpx::PxInit(PxOf(slot, false)); }
bool Px_Close(int32_t slot) { return zqpx::PxClose(PxOf(slot, false)); }
int32_t Px_Read(int32_t slot, int32_t kind, uint32_t* buffer, int32_t size, uint32_t* serial) {
  return zqpx::PxRead(PxOf(slot, true), kind, buffer, size, serial);
}
int32_t Px_Write(int32_t slot, uint32_t* command, int32_t size, uint32_t* serial) {
  return zqpx::PxWrite(PxOf(slot, true), command, size, serial);
}
int32_t Px_DequeueEvent(int32_t slot, uint64_t topics, uint64_t payload, uint64_t payloadLength,
                        int32_t timeoutMs) {
  return zqpx::PxDequeueEvent(PxOf(slot, true), topics, payload, payloadLength, timeoutMs);
}
int32_t pxWaitOnEvent(int32_t slot, uint32_t, int32_t, int32_t*) {
  return pendingController<int32_t>(slot, -1);
}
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
bool paSetLAThresholdEx(int32_t slot, int32_t millivolts, uint32_t pod) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  holder->Encoder()->SetThreshold(static_cast<int>(pod), millivolts);
  if (pod != 0 && controller->IsPxFamily()) controller->SetPodThreshold(-1);
  return true;
}
