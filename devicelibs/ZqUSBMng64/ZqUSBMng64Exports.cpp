#include "ZqUSBMng64.h"

#include <cstring>
#include <vector>

#include "DeviceInfoReader.h"
#include "DeviceMemory.h"
#include "FpgaLoader.h"
#include "InstrumentIdentity.h"
#include "IoExpander.h"
#include "UsbLog.h"
#include "UsbManager.h"
#include "VendorRequest.h"

using zqusb::DeviceSnapshot;
using zqusb::UsbManager;

namespace {

// Nothing is thrown across an export: a failure that would throw (memory for
// an absurd length, a system error) becomes the export's failure value.
template <typename Result, typename Body>
Result guarded(Result failure, Body body) {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

DeviceSnapshot valid(int index) {
  UsbManager* manager = UsbManager::instance();
  return manager ? manager->validDevice(index) : DeviceSnapshot{};
}

// Filler behind a boot-identity header; nothing reads it back.
const uint8_t kBootHeaderFiller[16] = {0x5A, 0x51, 0x51, 0x5A, 0, 0, 0, 0,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
constexpr uint16_t kBootIdentityProducts[6] = {0x0180, 0x0300, 0x0380, 0x0381, 0x0500, 0x0600};

// Test-code writes open the device again by its path (sharing the handle)
// with what the scan learned about it.
template <typename Work>
bool withFreshDevice(const DeviceSnapshot& snapshot, Work work) {
  UsbManager* manager = UsbManager::instance();
  const std::string path = snapshot.record.path();
  zqusb::CCyFX3Device device;
  if (!device.OpenPath(path)) return false;
  manager->scannedInfo(path, nullptr, &device.deviceState, &device.memoryKind);
  if (device.memoryKind == -1) device.memoryKind = snapshot.record.memoryKind();
  if (device.deviceState == -1) device.deviceState = snapshot.record.state();
  const bool ok = work(device);
  device.Close();
  return ok;
}

bool updateInfo(zqusb::CCyFX3Device& device, const std::string& path, int type, void* data) {
  zqusb::DeviceInfoReader reader(device);
  if (!reader.read()) return false;
  zqusb::DeviceInfoBlock& block = reader.block();
  if (type == 23) {
    block.setTestCode(static_cast<const uint8_t*>(data));
  } else if (type == 24) {
    block.setModelCode(static_cast<int32_t>(reinterpret_cast<intptr_t>(data)));
  } else {
    uint8_t identity[32] = {};
    std::memcpy(identity, data, 31);
    block.setIdentity(identity);
  }
  if (!reader.write()) return false;
  UsbManager::instance()->updateIdentity(path, block.modelCode(), block.identity());
  return true;
}

bool writeBootHeader(zqusb::CCyFX3Device& device, int n) {
  uint8_t image[32] = {'C', 'Y', 0x19, 0xB2};
  const uint16_t product = kBootIdentityProducts[n];
  image[4] = static_cast<uint8_t>(product);
  image[5] = static_cast<uint8_t>(product >> 8);
  image[6] = zqusb::kInstrumentVendorIdLow;
  image[7] = zqusb::kInstrumentVendorIdHigh;
  std::memcpy(image + 16, kBootHeaderFiller, 16);
  for (int round = 0; round < 5; ++round) {
    device.memoryKind = 1;
    if (!zqusb::DeviceMemory::setMemoryMode(device, 1)) return false;
    if (!zqusb::DeviceMemory::access(device, image, 32, true, 0) &&
        !zqusb::DeviceMemory::access(device, image, 32, true, 0))
      return false;
    zqusb::DeviceInfoReader reader(device);
    if (!reader.detectMemoryKind()) return false;
  }
  return true;
}

}  // namespace

bool InitUSBMng() {
  return guarded(false, [] { return UsbManager::start(); });
}

bool CloseUSBMng() {
  UsbManager::stop();
  return true;
}

bool ConnectDev(int index, bool connect) {
  UsbManager* manager = UsbManager::instance();
  if (!manager) {
    zqusb::usbLog(107, "Failed to connect: USB manager not initialized");
    return false;
  }
  return guarded(false, [=] { return manager->ConnectDev(index, connect); });
}

int GetDeviceCnt() {
  UsbManager* manager = UsbManager::instance();
  return manager ? guarded(0, [manager] { return manager->GetDeviceCnt(); }) : 0;
}

int GetDeviceInfo(void* buffer) {
  UsbManager* manager = UsbManager::instance();
  return manager ? guarded(0, [manager, buffer] { return manager->GetDeviceInfo(buffer); }) : -1;
}

int GetProcessIDCnt() {
  UsbManager* manager = UsbManager::instance();
  return manager ? guarded(0, [manager] { return manager->GetProcessIDCnt(); }) : 0;
}

bool RegProductID(int familyKey) {
  UsbManager* manager = UsbManager::instance();
  return manager && manager->RegProductID(familyKey);
}

int GetRegProductID() {
  UsbManager* manager = UsbManager::instance();
  return manager ? manager->GetRegProductID() : -1;
}

int GetUSBType(int index) {
  UsbManager* manager = UsbManager::instance();
  const auto entry = manager ? manager->entry(index) : nullptr;
  return entry ? entry->record.speedClass() : 0;
}

bool IsConnect(int index) {
  UsbManager* manager = UsbManager::instance();
  const DeviceSnapshot d = manager ? manager->connectedDevice(index) : DeviceSnapshot{};
  if (!d) return false;
  const int speed = d.device().speedCode();
  if (speed != 2 && speed != 4) return false;
  uint8_t status[16] = {};
  return zqusb::VendorRequest::status(0xBB, status).send(d.device());
}

bool ReadData(int index, void* buffer, int32_t* length) {
  const DeviceSnapshot d = valid(index);
  if (!d) {
    if (length && UsbManager::instance()) *length = 0;
    return false;
  }
  return d.connection().Read(static_cast<uint8_t*>(buffer), length);
}

bool WriteData(int index, const void* buffer, int32_t length) {
  const DeviceSnapshot d = valid(index);
  return d && d.connection().Write(static_cast<const uint8_t*>(buffer), length);
}

bool WriteCmd(int index, int32_t command, int32_t value) {
  const DeviceSnapshot d = valid(index);
  return d && d.connection().Command(command, value);
}

void ClearLeakData(int index) {
  UsbManager* manager = UsbManager::instance();
  if (const DeviceSnapshot d = valid(index)) d.connection().Drain(manager->GetRegProductID() == 0);
}

int SetWaitTimeOut(int index, int32_t milliseconds) {
  UsbManager* manager = UsbManager::instance();
  if (!manager) return index;
  if (const DeviceSnapshot d = valid(index)) d.connection().SetTimeout(milliseconds);
  return manager->inRange(index) ? 1 : 0;
}

bool ReadFromCtrlEndPoint(int index, int request, int value, int indexWord, void* buffer, int32_t* length) {
  const DeviceSnapshot d = valid(index);
  return d &&
         d.connection().ControlIn(static_cast<uint8_t>(request), static_cast<uint16_t>(value),
                                  static_cast<uint16_t>(indexWord), static_cast<uint8_t*>(buffer), length);
}

bool WriteToCtrlEndPoint(int index, int request, int value, int indexWord, void* buffer, int32_t length) {
  const DeviceSnapshot d = valid(index);
  return d &&
         d.connection().ControlOut(static_cast<uint8_t>(request), static_cast<uint16_t>(value),
                                   static_cast<uint16_t>(indexWord), static_cast<uint8_t*>(buffer), length);
}

bool ReadEeprom(int index, int32_t address, void* buffer, int32_t length) {
  const DeviceSnapshot d = valid(index);
  return d && buffer &&
         zqusb::DeviceMemory::access(d.device(), static_cast<uint8_t*>(buffer), length, false,
                                     static_cast<uint32_t>(address));
}

bool WriteEeprom(int index, int32_t address, const void* buffer, int32_t length) {
  const DeviceSnapshot d = valid(index);
  if (!d || !buffer || length < 0) return false;
  return guarded(false, [&] {
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(buffer),
                              static_cast<const uint8_t*>(buffer) + length);
    return zqusb::DeviceMemory::access(d.device(), copy.data(), length, true, static_cast<uint32_t>(address));
  });
}

bool ReadEepromEx(int index, void* block188) {
  const DeviceSnapshot d = valid(index);
  if (!d || !block188) return false;
  zqusb::DeviceInfoReader reader(d.device());
  if (!reader.read()) return false;
  std::memcpy(block188, reader.block().bytes, zqusb::DeviceInfoBlock::kSize);
  return true;
}

bool LoadFpgaFw(int index, const void* image, int32_t length) {
  UsbManager* manager = UsbManager::instance();
  const DeviceSnapshot d = manager ? manager->connectedDevice(index) : DeviceSnapshot{};
  if (!d || !image || length <= 0) return false;
  return guarded(false, [&] {
    return zqusb::FpgaLoader::load(d.connection(), static_cast<const uint8_t*>(image), length,
                                   d.record.speedClass(), manager->testMode != 0);
  });
}

bool SetFPGAMasterEnd(int index) {
  if (!UsbManager::instance()) return true;
  const DeviceSnapshot d = valid(index);
  return d && zqusb::FpgaLoader::masterEnd(d.device(), false);
}

bool RW_TCA(int index, void* buffer, int32_t length, int32_t port, int32_t value, int32_t write) {
  const DeviceSnapshot d = valid(index);
  return d && zqusb::IoExpander::access(d.device(), static_cast<uint8_t*>(buffer), length, port, value,
                                        write != 0);
}

int GetTestCode(int index, int type, void* data) {
  UsbManager* manager = UsbManager::instance();
  if (!manager) return 0;
  const DeviceSnapshot d = manager->validDevice(index);
  if (type == 27) return d ? manager->testMode : -1;
  if (!d) return 0;
  switch (type) {
    case 23: {
      zqusb::DeviceInfoBlock info;
      if (!data || !manager->scannedInfo(d.record.path(), &info, nullptr, nullptr)) return 0;
      std::memcpy(data, info.bytes + zqusb::DeviceInfoBlock::kTestCodeOffset, 16);
      return 1;
    }
    case 24:
      return d.record.modelCode();
    case 25: {
      if (!data) return 0;
      const std::string identity = d.record.identity();
      std::memset(data, 0, 32);
      std::memcpy(data, identity.c_str(), identity.size());
      return 1;
    }
    default:
      return 0;
  }
}

bool SetTestCode(int index, int type, void* data) {
  UsbManager* manager = UsbManager::instance();
  const DeviceSnapshot d = manager ? manager->validDevice(index) : DeviceSnapshot{};
  if (!d || type < 23 || type > 27) return false;
  if (type == 27) {
    if (!data) return false;
    std::memcpy(&manager->testMode, data, sizeof(int32_t));
    return true;
  }
  if (type == 26) {
    int32_t n = -1;
    if (data) std::memcpy(&n, data, sizeof(n));
    if (n < 0 || n > 5) return false;
    return withFreshDevice(d, [n](zqusb::CCyFX3Device& device) { return writeBootHeader(device, n); });
  }
  if (type != 24 && !data) return false;
  const std::string path = d.record.path();
  return guarded(false, [&] {
    return withFreshDevice(d,
                           [&](zqusb::CCyFX3Device& device) { return updateInfo(device, path, type, data); });
  });
}

void SetSystemLogCallback(ZqSystemLogCallback callback) { zqusb::setLogCallback(callback); }
