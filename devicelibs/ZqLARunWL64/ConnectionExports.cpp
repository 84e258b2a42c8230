// Connection, demonstration-model and model-information exports.
#include <cstring>
#include <string>

#include "ModelTable.h"
#include "RunLibraryLog.h"
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"
#include "cMainCtrl.h"
#include "interface/ZqLARunCodes.h"
#include "params/cParamBase.h"

namespace {

enum CallSite : uint32_t { kSiteConnect = 201, kSiteDemo = 202 };
// Asks whether the library answers model-information queries at all.
constexpr int32_t kModelInfoProbeItem = 0x05C74563;

bool connect(int32_t slot, int32_t device, int32_t family, int mode) {
  runlog::LogFormat(runlog::kLevel, kSiteConnect, "LA driver: connecting to device %d", device);
  cDeviceTable* root = runroot::Root();
  if (!root || static_cast<uint32_t>(slot) >= static_cast<uint32_t>(cDeviceTable::kSlots)) {
    runlog::LogText(runlog::kLevel, "Failed to connect: invalid device slot", kSiteConnect);
    return false;
  }
  root->SetCurrentSlot(static_cast<uint32_t>(slot));
  const int32_t d = device < 0 ? 0 : device;
  cMainCtrl* controller = root->Controller(d);
  if (!controller) {
    runlog::LogFormat(runlog::kLevel, kSiteConnect, "Failed to connect: device %d not available", device);
    return false;
  }
  // The mapping stays even when the connection fails, so that the host's
  // disconnect frees it.
  root->MapSlot(slot, d);
  if (family == 11 || family == 12) mode |= 0x80;
  const bool connected = controller->Connect(mode);
  if (device < 0) {
    runlog::LogText(runlog::kLevel, "Demo mode connected", kSiteDemo);
    return true;
  }
  runlog::LogFormat(
      runlog::kLevel, kSiteConnect,
      connected ? "LA driver: device %d connected" : "LA driver: failed to connect to device %d", device);
  return connected;
}

}  // namespace

bool paConnectDev(int32_t slot, int32_t device, int32_t family) { return connect(slot, device, family, 2); }

bool paConnectDevLA(int32_t slot, int32_t device, int32_t family) { return connect(slot, device, family, 1); }

bool paDisConnectDev(int32_t slot, bool) {
  cDeviceTable* root = runroot::Root();
  if (!root || static_cast<uint32_t>(slot) >= static_cast<uint32_t>(cDeviceTable::kSlots)) return false;
  const int32_t device = root->SlotDevice(slot);
  if (device == cDeviceTable::kFreeSlot) return false;
  root->SetCurrentSlot(static_cast<uint32_t>(slot));
  root->MapSlot(slot, cDeviceTable::kFreeSlot);
  for (int32_t other = 0; other < cDeviceTable::kSlots; ++other)
    if (root->SlotDevice(other) == device) return true;
  cMainCtrl* controller = root->Controller(device);
  return controller && controller->Disconnect();
}

bool paSetDemoModel(int32_t slot, int32_t model, int32_t family) {
  cDeviceTable* root = runroot::Root();
  if (!root || static_cast<uint32_t>(slot) >= static_cast<uint32_t>(cDeviceTable::kSlots)) return false;
  root->SetCurrentSlot(static_cast<uint32_t>(slot));
  root->MapSlot(slot, 0);
  cMainCtrl* controller = root->Controller(0);
  return controller && controller->SetDemoModel(model, family);
}

int32_t paQueryDemoModel(int32_t row, char* name, int32_t family) {
  const cModelRecord* record = GetModelTable(family);
  if (!record || row < 0) return 0;
  for (int32_t i = 0; i < row; ++i, ++record)
    if (record->modelCode == 0 || !record->name) return 0;
  if (record->modelCode == 0 || !record->name) return 0;
  if (name) std::memcpy(name, record->name, std::strlen(record->name) + 1);
  return static_cast<int32_t>(record->modelCode);
}

bool paDevGetModelInfo(int32_t device, int32_t item, void* out, int32_t family) {
  cDeviceTable* root = runroot::Root();
  cMainCtrl* controller = root ? root->Controller(device) : nullptr;
  if (!controller) return false;
  if (item == kModelInfoProbeItem) return true;
  if (!out) return false;
  const uint32_t model = controller->ModelCode();
  const cModelRecord* row = FindModelRecord(family, model);
  auto putInt = [out](int32_t value) { std::memcpy(out, &value, sizeof value); };
  switch (item) {
    case zqlarun::kInfoModelDescription:
      if (!row || !row->name) return false;
      std::memcpy(out, row->name, std::strlen(row->name) + 1);
      return true;
    case zqlarun::kInfoSerialText: {
      // The serial text of the device record, which the encoder keeps.
      const zqparams::cParamBase* encoder = controller->Encoder();
      const std::string serial = encoder ? encoder->ModelName() : std::string();
      std::memcpy(out, serial.c_str(), serial.size() + 1);
      return true;
    }
    case zqlarun::kInfoUsbLinkType:
      putInt(controller->GetUSBLinkType());
      return true;
    case zqlarun::kInfoModelFlags: {
      uint32_t flags = 0;
      if (!controller->GetModelFlags(&flags)) return false;
      putInt(static_cast<int32_t>(flags));
      return true;
    }
    case zqlarun::kInfoModelCode:
      putInt(static_cast<int32_t>(model));
      return true;
    case zqlarun::kInfoStackMode:
      putInt(row && (row->featureByte & 0x2) ? 1 : 0);
      return true;
    default:
      return false;
  }
}
