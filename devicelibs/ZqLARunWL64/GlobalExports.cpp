// Lifecycle, global and stub exports of the run library.
#include <atomic>

#include "RunLibraryLog.h"
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"

namespace {
// Stored for hosts that set it; no operation of the library reads it.
std::atomic<int32_t> g_viewerMode{0};
}  // namespace

bool Init(int32_t familyType) { return runroot::Create(familyType); }

bool Close() {
  runroot::Destroy();
  return true;
}

intptr_t paInit() {
  if (cDeviceTable* root = runroot::Root()) root->FreeAllSlots();
  return 0;
}

intptr_t paInitExt(uint64_t) { return paInit(); }

intptr_t paClose() {
  if (cDeviceTable* root = runroot::Root()) root->FreeAllSlots();
  return 1;
}

void paViewerMode(int32_t flag) { g_viewerMode.store(flag); }

void paSetSystemLogCallback(SystemLogCallback callback) { runlog::SetCallback(callback); }

bool CheckID(uint32_t id) {
  cDeviceTable* root = runroot::Root();
  if (!root || !root->Pack() || !root->Pack()->FW_GetIndex) return false;
  return root->Pack()->FW_GetIndex(id) >= 0;
}

int32_t paDevQueryCnt() {
  cDeviceTable* root = runroot::Root();
  return root && root->Binding() ? root->Binding()->RefreshDeviceCount() : 0;
}

bool paIsDevUsed(int32_t slot) {
  cDeviceTable* root = runroot::Root();
  return root && root->AcceptSlot(slot);
}

bool paEnableDL_FW(bool enable) {
  cDeviceTable* root = runroot::Root();
  if (!root) return false;
  root->downloadEnabled = enable;
  const uint32_t slot = root->CurrentSlot();
  if (slot >= static_cast<uint32_t>(cDeviceTable::kSlots)) return false;
  cMainCtrl* controller = root->Controller(root->SlotDevice(static_cast<int32_t>(slot)));
  if (!controller) return false;
  if (enable) controller->ResetFWCode();
  return true;
}

bool pxEnableSSD(int32_t slot, bool enable) {
  cDeviceTable* root = runroot::Root();
  if (root && root->AcceptSlot(slot)) root->storageMode = enable;
  return true;
}

bool paDiagTest() { return false; }

int64_t DevClose() { return 0; }
int64_t DevFind() { return 0; }
int64_t DevFindExt() { return 0; }
int64_t DevSelect() { return 0; }
int64_t GetDevCnt() { return 0; }
int64_t GetDevHandle() { return 0; }
int64_t GetDevID() { return 0; }
int64_t GetDevPID() { return 0; }
int64_t GetDevSelect() { return 0; }
int64_t GetDevUSBType() { return 0; }
int64_t GetDevVID() { return 0; }
int64_t ReceiveData() { return 0; }
int64_t paDevQueryCntReChk() { return 0; }
int64_t paDevQueryID() { return 0; }
int64_t paSetUSBSuspend() { return 0; }
int64_t paSystemInfo() { return 0; }
bool DevPowerOn() { return false; }
bool LoadCtrlA() { return false; }
bool LoadCtrlB() { return false; }
bool Px_SendCommand() { return false; }
bool Px_SendMessage() { return false; }
bool RWCtrlB() { return false; }
bool RWCtrlC() { return false; }
bool SendCMD() { return false; }
bool SendData() { return false; }
bool SendParam() { return false; }
bool paSetWatchDog(int32_t, int32_t) { return false; }
bool paEnableCompress(int32_t, bool) { return false; }
int32_t SetProtocol() { return -1; }
int32_t pxDisableEvent() { return -1; }
int32_t pxEnableEvent() { return -1; }
void DevReset() {}
void DeviceConnect() {}
void DeviceDisconnect() {}
void SetLang(int32_t) {}
