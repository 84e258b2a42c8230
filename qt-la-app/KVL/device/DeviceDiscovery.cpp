#include "device/DeviceDiscovery.h"

#include <cstring>

#include "ZqLARunCodes.h"
#include "core/ViewerMode.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceApi.h"
#include "device/DeviceLibrary.h"

uint8_t DeviceSlotInUse[kDeviceSlotCount] = {};
int32_t DetectedModelCode = -1;

namespace {

constexpr int kLogLevel = 2;
constexpr uint32_t kFwInfoMarker = 0x96946217;
constexpr size_t kFwInfoBytes = 1024;
constexpr uint32_t kWideRateProtocol = 0x0210060E;
constexpr uint64_t kWideRateHz = 333000000;
// Demo model connected when the start-up pass opens an attached analyzer;
// it is not used for a real device.
constexpr int kStartupDemoModel = 222;
constexpr uint32_t kStartupThresholdMv = 3300;

int realDeviceCount = 0;
int demoModelCount = 0;

struct FamilyRow {
  uint32_t minimumModelCode;
  int32_t family;
  int32_t defaultProtocol;
};
const FamilyRow kDeviceFamilyTable[] = {
    {600, 11, 600}, {400, 4, 600}, {300, 3, 1302}, {270, 2, 300}, {200, 1, 300}, {100, 0, 300},
};

void log(const QString& text, int line) { WriteSystemLog(kLogLevel, text.toUtf8(), line); }

uint32_t littleEndianWord(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void releaseSlot(uint32_t* slot) {
  if (*slot < kNoDeviceSlot) DeviceSlotInUse[*slot] = 0;
  *slot = kNoDeviceSlot;
}

}  // namespace

int QueryDeviceCount() {
  realDeviceCount = 0;
  if (DeviceApi::table.paDevQueryCnt && !IsViewerMode())
    realDeviceCount = qMax(0, DeviceApi::table.paDevQueryCnt());
  return realDeviceCount;
}

int RealDeviceCount() { return realDeviceCount; }
int DemoModelCount() { return demoModelCount; }

int QueryDeviceAndDemoCount() {
  demoModelCount = 0;
  char name[24];
  while (DeviceApi::table.paQueryDemoModel &&
         DeviceApi::table.paQueryDemoModel(demoModelCount, name, static_cast<int32_t>(DeviceFamily)) != 0)
    ++demoModelCount;
  realDeviceCount = DeviceApi::table.paDevQueryCnt ? qMax(0, DeviceApi::table.paDevQueryCnt()) : 0;
  return realDeviceCount + demoModelCount;
}

bool GetDeviceModelInfo(int index, DeviceModelInfo* record, int family) {
  if (!record) return false;
  if (index >= 0 && index < realDeviceCount) {
    if (!DeviceApi::table.paDevQueryID || !DeviceApi::table.paDevGetModelInfo) return false;
    record->deviceIndex = index;
    auto item = [&](int32_t number, void* out) {
      return DeviceApi::table.paDevGetModelInfo(index, number, out, family);
    };
    if (!item(zqlarun::kInfoModelDescription, record->modelName)) return false;
    item(zqlarun::kInfoSerialText, record->serialNumber);
    item(zqlarun::kInfoUsbLinkType, &record->usbLinkType);
    item(zqlarun::kInfoModelFlags, &record->modelFlags);
    item(zqlarun::kInfoModelCode, &record->modelCode);
    item(zqlarun::kInfoStackMode, &record->modelOption);
    return true;
  }
  const int demoRow = index - realDeviceCount;
  if (index >= 0 && demoRow < demoModelCount && DeviceApi::table.paQueryDemoModel) {
    const int32_t code = DeviceApi::table.paQueryDemoModel(demoRow, record->modelName, family);
    record->modelCode = code;
    record->deviceIndex = -code;
    record->serialNumber[0] = '\0';
    record->usbLinkType = 0;
    return true;
  }
  return false;
}

int QueryFirstDeviceModel(int count, DeviceModelInfo* record) {
  if (!record) return -1;
  std::memset(record, 0, sizeof *record);
  for (int i = 0; i < count; ++i) {
    if (GetDeviceModelInfo(i, record, 1)) return 1;
    if (GetDeviceModelInfo(i, record, 2)) return 2;
    // The packet analyzers' models are only in their own family's table.
    if (GetDeviceModelInfo(i, record, 11)) return 11;
  }
  return -1;
}

bool ConnectDeviceSlot(uint32_t* slot, int deviceIndex, int demoModel, int family) {
  const bool demo = deviceIndex < 0;
  log(demo ? QStringLiteral("Requesting demo mode device slot")
           : QStringLiteral("Requesting device slot for device %1").arg(deviceIndex),
      __LINE__);
  *slot = kNoDeviceSlot;
  for (uint32_t s = 0; s < kNoDeviceSlot; ++s) {
    if (!DeviceSlotInUse[s]) {
      DeviceSlotInUse[s] = 1;
      *slot = s;
      break;
    }
  }
  if (*slot == kNoDeviceSlot) {
    log(QStringLiteral("Unable to connect: too many devices already connected"), __LINE__);
    return false;
  }
  const int32_t s = static_cast<int32_t>(*slot);
  if (!demo) {
    if (!DeviceApi::table.paConnectDev) {
      log(QStringLiteral("Failed to connect to device %1: driver not ready").arg(deviceIndex), __LINE__);
      log(QStringLiteral("Unable to establish connection for device %1").arg(deviceIndex), __LINE__);
      releaseSlot(slot);
      return false;
    }
    if (DeviceApi::table.paConnectDev(s, deviceIndex, family)) {
      log(QStringLiteral("Device %1 connected successfully").arg(deviceIndex), __LINE__);
      return true;
    }
    log(QStringLiteral("Failed to connect to device %1").arg(deviceIndex), __LINE__);
    releaseSlot(slot);
    return false;
  }
  if (!DeviceApi::table.paConnectDev || !DeviceApi::table.paConnectDev(s, deviceIndex, family)) {
    log(QStringLiteral("Failed to start demo mode: driver not ready"), __LINE__);
    releaseSlot(slot);
    return false;
  }
  if (!DeviceApi::table.paSetDemoModel) {
    log(QStringLiteral("Failed to start demo mode: feature not available"), __LINE__);
    log(QStringLiteral("Unable to establish connection for device %1").arg(deviceIndex), __LINE__);
    releaseSlot(slot);
    return false;
  }
  if (DeviceApi::table.paSetDemoModel(s, demoModel, family)) {
    log(QStringLiteral("Demo mode started for model %1").arg(demoModel), __LINE__);
    return true;
  }
  log(QStringLiteral("Failed to start demo mode for model %1").arg(demoModel), __LINE__);
  releaseSlot(slot);
  return false;
}

bool DisconnectDeviceSlot(int slot, bool flag) {
  if (slot < 0 || slot >= kDeviceSlotCount) return false;
  DeviceSlotInUse[slot] = 0;
  return DeviceApi::table.paDisConnectDev ? DeviceApi::table.paDisConnectDev(slot, flag) : false;
}

uint32_t RenumberProtocolId(uint32_t id) {
  if (DeviceFamily != 3) return id;
  if (id >= 100 && id <= 1299) return id + 1000;
  const uint32_t upper = id >> 16;
  if (upper == 0x0210 || upper == 0x0310) return 0x03100000 | (id & 0xFFFF);
  if (id >= 6000 && id <= 6999) return id - 1000;
  return id;
}

bool SelectDeviceProtocol(int slot, uint32_t id) {
  if (id == kWideRateProtocol && DeviceApi::table.paSelectProtocolEx)
    return SelectDeviceProtocolEx(slot, id, kWideRateHz, true);
  if (!DeviceApi::table.paSelectProtocol) return false;
  DeviceApi::paSetWatchDog(slot, 0);
  return DeviceApi::table.paSelectProtocol(slot, RenumberProtocolId(id));
}

bool SelectDeviceProtocolEx(int slot, uint32_t id, uint64_t rate, bool flag) {
  if (!DeviceApi::table.paSelectProtocolEx) return false;
  if (id == kWideRateProtocol) rate = kWideRateHz;
  DeviceApi::paSetWatchDog(slot, 0);
  return DeviceApi::table.paSelectProtocolEx(slot, RenumberProtocolId(id), rate, flag);
}

bool SelectDeviceProtocolOC(int slot, uint32_t id, uint64_t rate, bool flag, uint8_t extra) {
  if (!DeviceApi::table.paSelectProtocolOC) return false;
  DeviceApi::paSetWatchDog(slot, 0);
  return DeviceApi::table.paSelectProtocolOC(slot, RenumberProtocolId(id), rate, flag, extra != 0);
}

bool ReadDeviceFwInfo(int slot, uint8_t* block) {
  if (!block) return false;
  std::memset(block, 0, kFwInfoBytes);
  DeviceApi::laReadFWInfo(slot, block, static_cast<int32_t>(kFwInfoBytes));
  // The valid copy may be the second half of a two-block read.
  if (littleEndianWord(block) != kFwInfoMarker)
    std::memcpy(block, block + kFwInfoBytes / 2, kFwInfoBytes / 2);
  for (int word = 0; word < 8; ++word)
    if (littleEndianWord(block + 4 * word) != kFwInfoMarker) return false;
  return true;
}

QDateTime SecondsToLocalDateTime(int64_t seconds) {
  return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC).toLocalTime();
}

bool LookupDeviceFamily(uint32_t modelCode, int* family, int* defaultProtocol) {
  for (const FamilyRow& row : kDeviceFamilyTable) {
    if (row.minimumModelCode <= modelCode) {
      *family = row.family;
      *defaultProtocol = row.defaultProtocol;
      return true;
    }
  }
  return false;
}

void RunStartupDevicePass() {
  std::memset(DeviceSlotInUse, 0, sizeof DeviceSlotInUse);
  if (!DeviceApi::table.paInit) return;
  log(QStringLiteral("Applying viewer mode setting"), __LINE__);
  if (DeviceApi::table.paViewerMode) DeviceApi::table.paViewerMode(IsViewerMode() ? 1 : 0);
  log(QStringLiteral("Scanning for connected devices"), __LINE__);
  if (DeviceApi::table.paInitExt) DeviceApi::table.paInitExt(MainWindowNativeHandle);
  if (QueryDeviceCount() == 0) return;

  DeviceModelInfo record;
  if (QueryFirstDeviceModel(realDeviceCount, &record) == -1) {
    realDeviceCount = 0;
    return;
  }
  DetectedModelCode = record.modelCode;
  log(QStringLiteral("Detected device model"), __LINE__);
  int protocol = 300;
  int family = DeviceFamily;
  if (LookupDeviceFamily(static_cast<uint32_t>(record.modelCode), &family, &protocol)) DeviceFamily = family;

  log(QStringLiteral("Preparing to initialize detected devices"), __LINE__);
  bool anyConnected = false;
  for (int k = 0; k < realDeviceCount; ++k) {
    log(QStringLiteral("Attempting to connect and initialize a device"), __LINE__);
    uint32_t slot = kNoDeviceSlot;
    if (!ConnectDeviceSlot(&slot, k, kStartupDemoModel, DeviceFamily)) continue;
    anyConnected = true;
    const int32_t s = static_cast<int32_t>(slot);
    log(QStringLiteral("Device connected, applying default settings"), __LINE__);
    SelectDeviceProtocol(s, static_cast<uint32_t>(protocol));
    for (uint32_t pod = 0; pod < 4; ++pod)
      if (DeviceApi::table.paSetLAThresholdEx)
        DeviceApi::table.paSetLAThresholdEx(s, kStartupThresholdMv, pod);
    log(QStringLiteral("Device setup complete"), __LINE__);
    DeviceSlotInUse[slot] = 0;
    if (DeviceApi::table.paDisConnectDev) DeviceApi::table.paDisConnectDev(s, false);
    log(QStringLiteral("Device disconnected after setup"), __LINE__);
  }
  if (!anyConnected) realDeviceCount = 0;
}
