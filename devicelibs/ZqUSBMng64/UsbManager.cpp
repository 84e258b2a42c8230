#include "UsbManager.h"

#include <algorithm>
#include <cstring>

#include "UsbLog.h"
#include "zqplatform/Process.h"
#include "zqplatform/ProcessLiveness.h"
#include "zqplatform/Sleep.h"

namespace zqusb {
namespace {

std::unique_ptr<UsbManager>& managerSlot() {
  static std::unique_ptr<UsbManager> manager;
  return manager;
}

// Holds the shared block's lock for a scope.
class BlockLock {
 public:
  explicit BlockLock(SharedMemorySegment& segment) : segment_(segment), locked_(segment.lock()) {}
  ~BlockLock() {
    if (locked_) segment_.unlock();
  }
  bool locked() const { return locked_; }

 private:
  SharedMemorySegment& segment_;
  bool locked_;
};

bool sameIdentityAndModel(const SharedDeviceRecord& a, const SharedDeviceRecord& b) {
  return a.modelCode() == b.modelCode() &&
         std::memcmp(a.bytes + SharedDeviceRecord::kIdentity, b.bytes + SharedDeviceRecord::kIdentity,
                     SharedDeviceRecord::kIdentitySize) == 0;
}

}  // namespace

UsbManager* UsbManager::instance() { return managerSlot().get(); }

UsbManager::UsbManager()
    : segment_(kSharedKey),
      pid_(static_cast<int64_t>(zqplatform::currentProcessId())),
      startTag_(zqplatform::processStartTag(pid_)) {
  if (segment_.create(kLayoutV2.size)) {
    view_ = segment_.data();
    std::memset(view_, 0, kLayoutV2.size);
    migrateV1Block();
  } else if (segment_.error() == SharedMemorySegment::Error::AlreadyExists && segment_.attach(false) &&
             segment_.size() >= kLayoutV2.size) {
    view_ = segment_.data();
    usbDebug("Attached to existing V2 shared memory\n");
  }
  copyBuffer_.assign(kLayoutV2.size, 0);
}

UsbManager::~UsbManager() {
  // Devices still open are closed with the manager: their handles must not
  // outlive it, and their slots go back to the other processes.
  for (auto& entry : devices_)
    if (entry->connected()) releaseEntry(*entry, true);
  unregisterProcess();
  segment_.detach();
}

bool UsbManager::start() {
  if (managerSlot()) return true;
  managerSlot().reset(new UsbManager());
  return managerSlot()->registerProcess();
}

void UsbManager::stop() { managerSlot().reset(); }

bool UsbManager::registerProcess() {
  if (!view_) return false;
  BlockLock lock(segment_);
  if (!lock.locked()) {
    usbLog(124, "USB manager: shared-block lock timed out during Init");
    return false;
  }
  SharedDeviceBlock block(view_);
  for (int i = 0; i < SharedDeviceBlock::kMaxProcesses; ++i) {
    if (block.processId(i) == 0) {
      block.setProcessId(i, pid_);
      block.setProcessCount(block.processCount() + 1);
      return true;
    }
  }
  return false;
}

void UsbManager::unregisterProcess() {
  if (!view_) return;
  BlockLock lock(segment_);
  if (!lock.locked()) return;
  SharedDeviceBlock block(view_);
  for (int i = 0; i < SharedDeviceBlock::kMaxProcesses; ++i) {
    if (block.processId(i) == pid_) {
      block.setProcessId(i, 0);
      if (block.processCount() > 0) block.setProcessCount(block.processCount() - 1);
      break;
    }
  }
  for (int i = 0; i < SharedDeviceBlock::kMaxSlots; ++i)
    if (block.slotOwner(i) == pid_) block.clearSlot(i);
  ownRegistrations_.clear();
  block.recomputeHighWater();
}

void UsbManager::migrateV1Block() {
  SharedMemorySegment old(kSharedKeyV1);
  if (!old.attach(true)) {
    usbDebug("Old version shared memory not found, skip migration\n");
    return;
  }
  usbDebug("Found old version shared memory, starting migration...\n");
  if (old.size() < kLayoutV1.size) {
    usbDebug("Old version shared memory size mismatch: %lld vs %zu\n", static_cast<long long>(old.size()),
             static_cast<size_t>(kLayoutV1.size));
    return;
  }
  std::vector<uint8_t> image(kLayoutV1.size);
  if (old.lock()) {
    std::memcpy(image.data(), old.data(), kLayoutV1.size);
    old.unlock();
  }
  old.detach();
  BlockLock lock(segment_);
  if (!lock.locked()) {
    usbDebug("Lock timed out, skipping V1->V2 migration\n");
    return;
  }
  const SharedDeviceBlock from(image.data(), kLayoutV1);
  SharedDeviceBlock to(view_);
  to.setProcessCount(from.processCount());
  for (int i = 0; i < SharedDeviceBlock::kMaxProcesses; ++i) to.setProcessId(i, from.processId(i));
  to.setDeviceCount(from.deviceCount());
  auto convert = [](const uint8_t* source) {
    SharedDeviceRecord record;
    std::memcpy(record.bytes, source, SharedDeviceRecord::kV1Size);
    record.setMemoryKind(-1);
    record.setState(0);
    return record;
  };
  const int count = std::clamp(from.deviceCount(), 0, SharedDeviceBlock::kMaxDevices);
  for (int i = 0; i < count; ++i)
    std::memcpy(to.record(i), convert(from.record(i)).bytes, SharedDeviceRecord::kSize);
  to.setHighWater(from.highWater());
  const int slots = std::clamp(from.highWater(), 0, SharedDeviceBlock::kMaxSlots);
  for (int i = 0; i < slots; ++i) {
    to.writeSlot(i, from.slotOwner(i), from.slotTag(i), from.slotState(i), convert(from.slotRecord(i)));
    writeI64(to.slot(i) + 16, readI64(from.slot(i) + 16));
  }
  usbDebug("Migration completed successfully\n");
  usbDebug("  - Process count: %d\n", to.processCount());
  usbDebug("  - Device count: %d\n", to.deviceCount());
  usbDebug("  - VM count: %d\n", to.highWater());
}

void UsbManager::purgeDeadOwners(SharedDeviceBlock& block) {
  for (int i = 0; i < SharedDeviceBlock::kMaxSlots; ++i) {
    const int64_t owner = block.slotOwner(i);
    if (owner == 0) continue;
    const int32_t storedTag = block.slotTag(i);
    const int32_t currentTag = zqplatform::processStartTag(owner);
    if (!zqplatform::isProcessAlive(owner) || (storedTag != 0 && currentTag != 0 && storedTag != currentTag))
      block.clearSlot(i);
  }
  for (int i = 0; i < SharedDeviceBlock::kMaxProcesses; ++i) {
    const int64_t pid = block.processId(i);
    if (pid != 0 && !zqplatform::isProcessAlive(pid)) {
      block.setProcessId(i, 0);
      if (block.processCount() > 0) block.setProcessCount(block.processCount() - 1);
    }
  }
  block.recomputeHighWater();
}

int UsbManager::findRegistrationSlot(const SharedDeviceBlock& block, const SharedDeviceRecord& record,
                                     int64_t owner) const {
  for (int i = 0; i < SharedDeviceBlock::kMaxSlots; ++i) {
    const int64_t slotOwner = block.slotOwner(i);
    if (slotOwner == 0 || (owner != 0 && slotOwner != owner)) continue;
    if (block.slotRecordCopy(i).sameDevice(record)) return i;
  }
  return -1;
}

int UsbManager::claimRegistrationSlot(SharedDeviceBlock& block, int64_t owner, int32_t tag, int32_t state,
                                      const SharedDeviceRecord& record) {
  if (record.identity().empty() && record.path().empty()) return -1;
  purgeDeadOwners(block);
  int index = findRegistrationSlot(block, record, pid_);
  for (int i = SharedDeviceBlock::kMaxSlots - 1; index < 0 && i >= 0; --i)
    if (block.slotOwner(i) == 0) index = i;
  for (int i = SharedDeviceBlock::kMaxSlots - 1; index < 0 && i >= 0; --i)
    if (block.slotOwner(i) == pid_ && block.slotState(i) == SharedDeviceBlock::kReleased) index = i;
  for (int i = SharedDeviceBlock::kMaxSlots - 1; index < 0 && i >= 0; --i)
    if (block.slotState(i) == SharedDeviceBlock::kReleased) index = i;
  if (index < 0) return -1;
  block.writeSlot(index, owner, tag, state, record);
  block.setHighWater(std::max(block.highWater(), index + 1));
  return index;
}

bool UsbManager::registerDevice(int32_t state, const SharedDeviceRecord& record) {
  if (!view_ || pid_ == 0) return false;
  BlockLock lock(segment_);
  if (!lock.locked()) {
    usbLog(476, "USB manager: shared-block lock timed out, device %s not registered",
           record.identity().c_str());
    return false;
  }
  SharedDeviceBlock block(view_);
  if (claimRegistrationSlot(block, pid_, startTag_, state, record) < 0) {
    usbLog(490, "USB manager: no free shared slot for device %s", record.identity().c_str());
    return false;
  }
  if (state == SharedDeviceBlock::kInUse) {
    for (SharedDeviceRecord& own : ownRegistrations_) {
      if (own.sameDevice(record)) {
        own = record;
        return true;
      }
    }
    ownRegistrations_.push_back(record);
  }
  return true;
}

void UsbManager::forgetOwnRegistration(const SharedDeviceRecord& record) {
  ownRegistrations_.erase(
      std::remove_if(ownRegistrations_.begin(), ownRegistrations_.end(),
                     [&](const SharedDeviceRecord& own) { return own.sameDevice(record); }),
      ownRegistrations_.end());
}

void UsbManager::releaseEntry(LocalDeviceEntry& entry, bool clearSlot) {
  if (view_) {
    BlockLock lock(segment_);
    if (lock.locked()) {
      SharedDeviceBlock block(view_);
      const int slot = findRegistrationSlot(block, entry.record, pid_);
      if (slot >= 0) {
        if (clearSlot)
          block.clearSlot(slot);
        else
          block.setSlotState(slot, SharedDeviceBlock::kReleased);
        block.recomputeHighWater();
      }
      forgetOwnRegistration(entry.record);
    }
  }
  entry.open.reset();
}

int UsbManager::ScanDevices() {
  if (!view_) return 0;
  {
    BlockLock lock(segment_);
    if (!lock.locked()) {
      usbLog(177, "USB manager: shared-block lock timed out, skipping this scan");
      return 0;
    }
    SharedDeviceBlock block(view_);
    purgeDeadOwners(block);
    for (const SharedDeviceRecord& own : ownRegistrations_) {
      const int slot = findRegistrationSlot(block, own, pid_);
      if ((slot < 0 || block.slotState(slot) != SharedDeviceBlock::kInUse) &&
          claimRegistrationSlot(block, pid_, startTag_, SharedDeviceBlock::kInUse, own) < 0)
        usbLog(416, "USB manager: lost the shared record for device %s and no slot was free to restore it",
               own.identity().c_str());
    }
    enumerator_.takeBusySet(block);
  }
  const int n = enumerator_.RefreshDeviceList();
  const int count = std::min(n, SharedDeviceBlock::kMaxDevices);
  BlockLock lock(segment_);
  if (!lock.locked()) {
    usbLog(195, "USB manager: shared-block lock timed out, device table not published");
    return count;
  }
  SharedDeviceBlock block(view_);
  block.setDeviceCount(count);
  for (int i = 0; i < count; ++i) {
    const EnumeratedDevice& device = enumerator_.device(static_cast<size_t>(i));
    SharedDeviceRecord record;
    record.setPresent(device.present);
    record.setProductId(device.productId);
    record.setSpeedClass(device.speedClass);
    record.setModelCode(device.info.modelCode());
    std::memcpy(record.bytes + SharedDeviceRecord::kIdentity,
                device.info.bytes + DeviceInfoBlock::kIdentityOffset, SharedDeviceRecord::kIdentitySize);
    record.bytes[SharedDeviceRecord::kIdentity + SharedDeviceRecord::kIdentitySize - 1] = 0;
    record.setPath(device.path);
    record.setMemoryKind(device.memoryKind);
    record.setState(device.state);
    std::memcpy(block.record(i), record.bytes, SharedDeviceRecord::kSize);
  }
  return count;
}

bool UsbManager::snapshot(std::vector<uint8_t>& copy) {
  BlockLock lock(segment_);
  if (!lock.locked() || !view_) return false;
  std::memcpy(copyBuffer_.data(), view_, kLayoutV2.size);
  copy = copyBuffer_;
  return true;
}

int UsbManager::GetDeviceInfo(void* buffer) {
  std::lock_guard<std::mutex> scanLock(scanMutex_);
  const int n = ScanDevices();
  std::vector<uint8_t> copy;
  if (!snapshot(copy)) {
    if (buffer) std::memset(buffer, 0, kLayoutV1.size);
    return 0;
  }
  const SharedDeviceBlock from(copy.data());
  if (!buffer) return from.deviceCount();
  std::memset(buffer, 0, kLayoutV1.size);
  SharedDeviceBlock to(static_cast<uint8_t*>(buffer), kLayoutV1);
  to.setProcessCount(from.processCount());
  for (int i = 0; i < SharedDeviceBlock::kMaxProcesses; ++i) to.setProcessId(i, from.processId(i));
  to.setHighWater(from.highWater());
  if (enumerator_.registeredFamily() == 13) {
    const int count = std::clamp(from.deviceCount(), 0, SharedDeviceBlock::kMaxDevices);
    to.setDeviceCount(from.deviceCount());
    for (int i = 0; i < count; ++i) std::memcpy(to.record(i), from.record(i), SharedDeviceRecord::kV1Size);
    const int slots = std::clamp(from.highWater(), 0, SharedDeviceBlock::kMaxSlots);
    for (int i = 0; i < slots; ++i) {
      std::memcpy(to.slot(i), from.slot(i), SharedDeviceBlock::kSlotRecord);
      std::memcpy(to.slotRecord(i), from.slotRecord(i), SharedDeviceRecord::kV1Size);
    }
    return n;
  }
  int accepted = 0;
  for (int i = 0; i < std::min(n, SharedDeviceBlock::kMaxDevices); ++i) {
    if (!enumerator_.familyAccepts(readI32(from.record(i) + SharedDeviceRecord::kModelCode))) continue;
    std::memcpy(to.record(accepted++), from.record(i), SharedDeviceRecord::kV1Size);
  }
  to.setDeviceCount(accepted);
  return accepted;
}

int UsbManager::GetDeviceCnt() {
  std::lock_guard<std::mutex> scanLock(scanMutex_);
  const int n = ScanDevices();
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  std::vector<uint8_t> copy;
  if (!snapshot(copy)) return static_cast<int>(devices_.size());
  const SharedDeviceBlock block(copy.data());
  std::vector<SharedDeviceRecord> records;
  const int limit = enumerator_.registeredFamily() == 13 ? std::clamp(block.deviceCount(), 0, 32)
                                                         : std::min(n, SharedDeviceBlock::kMaxDevices);
  for (int i = 0; i < limit; ++i) {
    SharedDeviceRecord record;
    std::memcpy(record.bytes, block.record(i), SharedDeviceRecord::kSize);
    if (enumerator_.registeredFamily() == 13 || enumerator_.familyAccepts(record.modelCode()))
      records.push_back(record);
  }
  auto matchesAnyRecord = [&](const LocalDeviceEntry& entry) {
    return std::any_of(records.begin(), records.end(),
                       [&](const SharedDeviceRecord& r) { return sameIdentityAndModel(entry.record, r); });
  };
  if (records.size() < devices_.size()) {
    for (size_t i = devices_.size(); i-- > 0;) {
      if (matchesAnyRecord(*devices_[i])) continue;
      // A device that left the table is closed and its slot given back.
      if (devices_[i]->connected()) releaseEntry(*devices_[i], true);
      devices_.erase(devices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  } else {
    for (const SharedDeviceRecord& record : records) {
      if (!record.present()) continue;
      const bool listed = std::any_of(devices_.begin(), devices_.end(), [&](const auto& entry) {
        return sameIdentityAndModel(entry->record, record);
      });
      if (!listed) {
        auto entry = std::make_shared<LocalDeviceEntry>();
        entry->record = record;
        devices_.push_back(std::move(entry));
      }
    }
  }
  return static_cast<int>(devices_.size());
}

int UsbManager::GetProcessIDCnt() {
  std::lock_guard<std::mutex> scanLock(scanMutex_);
  DeviceEnumerator scan;
  scan.registerFamily(enumerator_.registeredFamily());
  return scan.RefreshDeviceList();
}

int UsbManager::deviceCount() const {
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  return static_cast<int>(devices_.size());
}

bool UsbManager::inRange(int index) const {
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  return index >= 0 && index < static_cast<int>(devices_.size());
}

std::shared_ptr<LocalDeviceEntry> UsbManager::entry(int index) const {
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  if (index < 0 || index >= static_cast<int>(devices_.size())) return nullptr;
  return devices_[static_cast<size_t>(index)];
}

DeviceSnapshot UsbManager::connectedDevice(int index) const {
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  if (index < 0 || index >= static_cast<int>(devices_.size())) return {};
  const LocalDeviceEntry& e = *devices_[static_cast<size_t>(index)];
  return DeviceSnapshot{e.open, e.record};
}

DeviceSnapshot UsbManager::validDevice(int index) const {
  DeviceSnapshot snapshot = connectedDevice(index);
  if (snapshot && snapshot.record.modelCode() == 0) snapshot.open.reset();
  return snapshot;
}

void UsbManager::updateIdentity(const std::string& path, int32_t modelCode, const std::string& identity) {
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  for (auto& e : devices_) {
    if (e->record.path() == path) {
      e->record.setModelCode(modelCode);
      e->record.setIdentity(identity);
    }
  }
}

bool UsbManager::scannedInfo(const std::string& path, DeviceInfoBlock* info, int* state, int* memoryKind) {
  std::lock_guard<std::mutex> scanLock(scanMutex_);
  if (state) *state = enumerator_.cachedState(path);
  if (memoryKind) *memoryKind = enumerator_.cachedMemoryKind(path);
  const int i = enumerator_.findByPath(path);
  if (i < 0) return false;
  if (info) *info = enumerator_.device(static_cast<size_t>(i)).info;
  return true;
}

bool UsbManager::ConnectDev(int index, bool connect) {
  std::lock_guard<std::recursive_mutex> lock(listMutex_);
  const std::shared_ptr<LocalDeviceEntry> e = entry(index);
  if (!e) {
    usbLog(918, "Failed to connect to device %d: not found", index);
    return false;
  }
  if (!connect) {
    if (!e->connected()) {
      usbLog(1002, "Nothing to disconnect for device %d: not connected", index);
      return false;
    }
    releaseEntry(*e, false);
    return true;
  }
  usbLog(926, "USB manager: connecting to device %d", index);
  const bool wasConnected = e->connected();
  if (!wasConnected) registerDevice(SharedDeviceBlock::kConnecting, e->record);
  std::unique_ptr<CCyFX3Device> device = DeviceEnumerator::openForManager(e->record.path());
  for (int retry = 1; !device && retry <= 3; ++retry) {
    zqplatform::sleepMs(120);
    device = DeviceEnumerator::openForManager(e->record.path());
    if (device) usbLog(954, "USB manager: device %d opened on retry %d", index, retry);
  }
  if (!device) {
    if (!wasConnected && view_) {
      BlockLock blockLock(segment_);
      if (blockLock.locked()) {
        SharedDeviceBlock block(view_);
        const int slot = findRegistrationSlot(block, e->record, pid_);
        if (slot >= 0) block.clearSlot(slot);
        block.recomputeHighWater();
      }
      forgetOwnRegistration(e->record);
    }
    usbLog(988, "Failed to connect to device %d: unable to open USB path", index);
    return false;
  }
  device->memoryKind = e->record.memoryKind();
  device->deviceState = e->record.state();
  e->open = std::make_shared<OpenDevice>(std::move(device));
  registerDevice(SharedDeviceBlock::kInUse, e->record);
  usbLog(974, "USB manager: device %d connected", index);
  return true;
}

}  // namespace zqusb
