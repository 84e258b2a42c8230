#include "DeviceEnumerator.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "DeviceConnection.h"
#include "DeviceInfoReader.h"
#include "FpgaLoader.h"
#include "InstrumentIdentity.h"
#include "PathTable.h"
#include "ProductFamilyTable.h"
#include "StartupImageTable.h"
#include "StartupLoader.h"
#include "UsbLog.h"
#include "zqplatform/Sleep.h"
#include "zqplatform/UsbStatus.h"

namespace zqusb {
namespace {

std::string readFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line.substr(0, 511);
}

}  // namespace

std::unique_ptr<CCyFX3Device> DeviceEnumerator::CreateFX3DeviceByPath(const char* path) {
  if (!path) {
    usbLog(196, "CreateFX3DeviceByPath failed: path is null");
    return nullptr;
  }
  const std::string text = std::string(path).substr(0, 511);
  PathTable& table = PathTable::instance();
  auto device = std::make_unique<CCyFX3Device>();
  const int index = table.indexOf(text);
  if (index >= 0) {
    if (device->OpenPath(text)) return device;
    usbLog(176, "CyUSB3 OpenPath failed (idx=%d), LastError=%lu", index,
           static_cast<unsigned long>(-device->lastError()));
    return nullptr;
  }
  usbLog(207, "Device path not found in enumerated list (%d device(s) enumerated), trying direct open: %s",
         table.count(), text.c_str());
  if (device->OpenPath(text)) return device;
  usbLog(218, "Direct OpenPath failed: %s, LastError=%lu", text.c_str(),
         static_cast<unsigned long>(-device->lastError()));
  return nullptr;
}

std::unique_ptr<CCyFX3Device> DeviceEnumerator::openForManager(const std::string& path) {
  auto device = CreateFX3DeviceByPath(path.c_str());
  if (!device) usbLog(1336, "Failed to open USB device: %s", path.c_str());
  return device;
}

bool DeviceEnumerator::isVirtualMachine() {
  static const char* const kWords[] = {"VMware",    "VirtualBox",      "VBOX",   "QEMU", "Xen",
                                       "Parallels", "Virtual Machine", "Virtual"};
  const std::string manufacturer = readFirstLine("/sys/class/dmi/id/sys_vendor");
  const std::string product = readFirstLine("/sys/class/dmi/id/product_name");
  for (const char* word : kWords)
    if (manufacturer.find(word) != std::string::npos || product.find(word) != std::string::npos) return true;
  return false;
}

bool DeviceEnumerator::selectStartupImage(uint16_t productId) {
  utsname system{};
  const bool x64 = ::uname(&system) == 0 && std::strcmp(system.machine, "x86_64") == 0;
  const bool windowsVariant = x64 && !isVirtualMachine();
  startupImage_.clear();
  for (const auto& [id, kind] : StartupLoader::productKinds()) {
    if (id != productId) continue;
    const std::string name = StartupImageTable::nameFor(windowsVariant, kind);
    const std::vector<uint8_t>& image = StartupImageTable::find(name);
    if (!image.empty()) {
      startupImage_ = image;
      return true;
    }
    std::fprintf(stderr, "Failed to load file: %s\n", name.c_str());
  }
  return false;
}

void DeviceEnumerator::takeBusySet(const SharedDeviceBlock& block) {
  busyPaths_.clear();
  busyRecords_.clear();
  for (int i = 0; i < SharedDeviceBlock::kMaxSlots; ++i) {
    const int32_t state = block.slotState(i);
    if (block.slotOwner(i) == 0 ||
        (state != SharedDeviceBlock::kInUse && state != SharedDeviceBlock::kConnecting))
      continue;
    const SharedDeviceRecord record = block.slotRecordCopy(i);
    const std::string path = record.path();
    if (path.empty()) continue;
    busyPaths_.insert(path);
    busyRecords_[path] = record;
  }
}

bool DeviceEnumerator::registerFamily(int32_t key) {
  if (!ProductFamilyTable::hasFamily(key)) return false;
  family_ = key;
  return true;
}

bool DeviceEnumerator::familyAccepts(int32_t modelCode) {
  if (family_ == ProductFamilyTable::kAllFamilies) return true;
  if (!ProductFamilyTable::hasFamily(family_)) return false;
  if (ProductFamilyTable::familyHasModel(family_, modelCode)) return true;
  if (family_ == 1 && ProductFamilyTable::familyHasModel(2, modelCode)) {
    family_ = 2;
    return true;
  }
  return false;
}

int DeviceEnumerator::findByPath(const std::string& path) const {
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i].path == path) return static_cast<int>(i);
  return -1;
}

int DeviceEnumerator::cachedState(const std::string& path) const {
  const auto it = cachedState_.find(path);
  return it == cachedState_.end() ? -1 : it->second;
}

int DeviceEnumerator::cachedMemoryKind(const std::string& path) const {
  const auto it = cachedMemoryKind_.find(path);
  return it == cachedMemoryKind_.end() ? -1 : it->second;
}

void DeviceEnumerator::merge(const EnumeratedDevice& staging) {
  for (EnumeratedDevice& entry : devices_) {
    const bool samePath = entry.path == staging.path;
    const bool sameIdentity = entry.info.modelCode() == staging.info.modelCode() &&
                              std::memcmp(entry.info.bytes + DeviceInfoBlock::kIdentityOffset,
                                          staging.info.bytes + DeviceInfoBlock::kIdentityOffset, 32) == 0;
    if (samePath || sameIdentity) {
      entry.present = 1;
      entry.speedClass = staging.speedClass;
      entry.path = staging.path;
      entry.info = staging.info;
      entry.memoryKind = staging.memoryKind;
      entry.state = staging.state;
      return;
    }
  }
  devices_.push_back(staging);
}

int DeviceEnumerator::RefreshDeviceList() {
  PathTable& table = PathTable::instance();
  table.invalidate();
  std::vector<std::string> paths = table.paths();
  const int a = static_cast<int>(paths.size());
  if (a == 0) {
    for (EnumeratedDevice& entry : devices_) entry.present = 0;
    return static_cast<int>(devices_.size());
  }

  // Boot pass: boot-loader devices take their start-up firmware.
  int downloads = 0;
  for (int i = a - 1; i >= 0; --i) {
    if (busyPaths_.count(paths[i])) continue;
    std::unique_ptr<CCyFX3Device> device = CreateFX3DeviceByPath(paths[i].c_str());
    if (!device) continue;
    if (device->vendorId() != kInstrumentVendorId && device->vendorId() != kControllerVendorId) continue;
    uint8_t probe = 0;
    int length = 1;
    if (!device->controlTransfer(true, StartupLoader::kRamRequest, 0, 0, &probe, &length)) continue;
    if (!selectStartupImage(device->productId())) continue;
    ++downloads;
    if (StartupLoader::download(*device, startupImage_.data(), startupImage_.size()) ==
        StartupLoader::kVerifyFailed)
      device->resetParentPort();
  }
  if (downloads) {
    zqplatform::sleepMs(1000);
    table.invalidate();
  }
  for (int wait = 0; wait < 8 && table.count() != a; ++wait) {
    zqplatform::sleepMs(1000);
    if (downloads) table.invalidate();
  }
  paths = table.paths();
  const int b = static_cast<int>(paths.size());
  if (b == 0) {
    for (EnumeratedDevice& entry : devices_) entry.present = 0;
    return static_cast<int>(devices_.size());
  }
  usbLogDebug(__LINE__, "Phy Dev cnt - %d", b);
  usbLogDebug(__LINE__, "Init Dev cnt - %d", downloads);
  for (EnumeratedDevice& entry : devices_) entry.present = 0;

  // Identification pass.
  for (int i = b - 1; i >= 0; --i) {
    const std::string& path = paths[i];
    EnumeratedDevice staging;
    if (busyPaths_.count(path)) {
      const SharedDeviceRecord& record = busyRecords_[path];
      if (!StartupLoader::isInstrumentProduct(static_cast<uint16_t>(record.productId()))) continue;
      staging.path = path;
      staging.productId = record.productId();
      staging.speedClass = record.speedClass();
      staging.present = 1;
      staging.memoryKind = record.memoryKind();
      staging.state = record.state();
      staging.info.setModelCode(record.modelCode());
      std::memcpy(staging.info.bytes + DeviceInfoBlock::kIdentityOffset,
                  record.bytes + SharedDeviceRecord::kIdentity, 32);
      merge(staging);
      continue;
    }
    std::unique_ptr<CCyFX3Device> device = CreateFX3DeviceByPath(path.c_str());
    if (!device || device->vendorId() != kInstrumentVendorId ||
        !StartupLoader::isInstrumentProduct(device->productId()))
      continue;
    staging.productId = device->productId();
    staging.speedClass = std::min(device->speedCode(), 3);
    staging.path = path;
    staging.present = 1;
    const int knownState = cachedState(path);
    device->deviceState = knownState;
    {
      DeviceConnection connection(*device);
      FpgaLoader::masterEnd(*device, true);
    }
    cachedState_[path] = device->deviceState;
    staging.state = device->deviceState > 0 ? 1 : 0;
    device->memoryKind = cachedMemoryKind(path);
    DeviceInfoReader reader(*device);
    const bool infoRead = reader.read();
    bool keep = false;
    if (knownState != -1 || reader.sawFlashOnly()) {
      keep = infoRead;
    } else if (infoRead) {
      if (reader.modelCode() == 600) FpgaLoader::startHandshake(*device);
      keep = true;
    } else {
      cachedState_[path] = -1;
    }
    if (!keep) continue;
    staging.info = reader.block();
    cachedMemoryKind_[path] = device->memoryKind;
    cachedState_[path] = device->deviceState;
    staging.memoryKind = device->memoryKind;
    staging.state = device->deviceState > 0 ? 1 : 0;
    merge(staging);
  }
  busyPaths_.clear();
  busyRecords_.clear();
  return static_cast<int>(devices_.size());
}

}  // namespace zqusb
