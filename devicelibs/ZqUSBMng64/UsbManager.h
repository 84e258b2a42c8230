#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "CCyFX3Device.h"
#include "DeviceConnection.h"
#include "DeviceEnumerator.h"
#include "SharedDeviceBlock.h"
#include "SharedDeviceRecord.h"
#include "SharedMemorySegment.h"

// The USB manager of one process: its device list, and the device table it
// shares with every other process of the user. Each registration slot of the
// shared table names the process that holds a device; slots of processes
// that died are freed by the next scan or claim of any process.
namespace zqusb {

// An opened device and its connection, alive as long as a caller uses it:
// a disconnect or a rescan in another thread cannot pull it away mid-call.
struct OpenDevice {
  explicit OpenDevice(std::unique_ptr<CCyFX3Device> opened)
      : device(std::move(opened)), connection(*device) {}
  std::unique_ptr<CCyFX3Device> device;
  DeviceConnection connection;
};

struct LocalDeviceEntry {
  std::shared_ptr<OpenDevice> open;  // null while not connected
  SharedDeviceRecord record;

  bool connected() const { return open != nullptr; }
  bool identified() const { return record.modelCode() != 0; }
};

// What an export needs of one device, taken under the list lock.
struct DeviceSnapshot {
  std::shared_ptr<OpenDevice> open;
  SharedDeviceRecord record;
  explicit operator bool() const { return open != nullptr; }
  CCyFX3Device& device() const { return *open->device; }
  DeviceConnection& connection() const { return open->connection; }
};

class UsbManager {
 public:
  static constexpr const char* kSharedKey = "ZqUSBMngSharedDataV2";
  static constexpr const char* kSharedKeyV1 = "ZqUSBMngSharedData";

  // The process's manager, null while not started.
  static UsbManager* instance();
  static bool start();
  static void stop();

  int GetDeviceCnt();
  int GetDeviceInfo(void* buffer);
  int GetProcessIDCnt();
  bool ConnectDev(int index, bool connect);
  bool RegProductID(int key) { return enumerator_.registerFamily(key); }
  int GetRegProductID() const { return enumerator_.registeredFamily(); }
  int deviceCount() const;
  bool inRange(int index) const;

  // The device when the index is in range and the device connected and
  // identified (valid), or only connected; empty otherwise.
  DeviceSnapshot validDevice(int index) const;
  DeviceSnapshot connectedDevice(int index) const;
  std::shared_ptr<LocalDeviceEntry> entry(int index) const;
  // After a test-code write: the device's record as its memory now says.
  void updateIdentity(const std::string& path, int32_t modelCode, const std::string& identity);
  // The scan's facts of the device at this path; false when it has none.
  bool scannedInfo(const std::string& path, DeviceInfoBlock* info, int* state, int* memoryKind);

  int32_t testMode = 0;

  ~UsbManager();

 private:
  UsbManager();
  bool registerProcess();
  void unregisterProcess();
  int ScanDevices();
  bool snapshot(std::vector<uint8_t>& copy);

  void purgeDeadOwners(SharedDeviceBlock& block);
  int findRegistrationSlot(const SharedDeviceBlock& block, const SharedDeviceRecord& record,
                           int64_t owner) const;
  int claimRegistrationSlot(SharedDeviceBlock& block, int64_t owner, int32_t tag, int32_t state,
                            const SharedDeviceRecord& record);
  bool registerDevice(int32_t state, const SharedDeviceRecord& record);
  void forgetOwnRegistration(const SharedDeviceRecord& record);
  // Releases the device's slot (state released, or cleared) and closes it.
  void releaseEntry(LocalDeviceEntry& entry, bool clearSlot);
  void migrateV1Block();

  SharedMemorySegment segment_;
  uint8_t* view_ = nullptr;
  DeviceEnumerator enumerator_;
  // The device list may change (scan, connect) while other threads use its
  // devices; the list lock covers the list, the scan lock the enumerator.
  mutable std::recursive_mutex listMutex_;
  std::mutex scanMutex_;
  std::vector<std::shared_ptr<LocalDeviceEntry>> devices_;
  std::vector<SharedDeviceRecord> ownRegistrations_;
  std::vector<uint8_t> copyBuffer_;
  int64_t pid_;
  int32_t startTag_;
};

}  // namespace zqusb
