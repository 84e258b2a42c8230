#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CCyFX3Device.h"
#include "EnumeratedDevice.h"
#include "SharedDeviceBlock.h"

// The physical scan: finds the analyzers on the bus, gives boot-loader
// devices their start-up firmware and waits for them to come back as
// instruments, identifies each instrument from its information block and
// keeps the list of known devices. Paths that other processes hold are not
// opened; their published records stand in.
namespace zqusb {

class DeviceEnumerator {
 public:
  // Opens a device object on a path: through the path table when the path
  // is on the bus, else directly.
  static std::unique_ptr<CCyFX3Device> CreateFX3DeviceByPath(const char* path);
  static std::unique_ptr<CCyFX3Device> openForManager(const std::string& path);

  int RefreshDeviceList();
  // Called under the shared block's lock: the paths registered holders use.
  void takeBusySet(const SharedDeviceBlock& block);

  int32_t registeredFamily() const { return family_; }
  bool registerFamily(int32_t key);
  // Whether the registered family serves this model (may switch family 1 to 2).
  bool familyAccepts(int32_t modelCode);

  size_t count() const { return devices_.size(); }
  const EnumeratedDevice& device(size_t i) const { return devices_.at(i); }
  int findByPath(const std::string& path) const;

  // Device state and memory kind learned for a device, keyed by its path so
  // they follow the device whatever position it takes in a scan.
  int cachedState(const std::string& path) const;
  int cachedMemoryKind(const std::string& path) const;

  static bool isVirtualMachine();

 private:
  bool selectStartupImage(uint16_t productId);
  void merge(const EnumeratedDevice& staging);

  std::vector<EnumeratedDevice> devices_;
  std::map<std::string, int> cachedState_;
  std::map<std::string, int> cachedMemoryKind_;
  int32_t family_ = 13;
  std::set<std::string> busyPaths_;
  std::map<std::string, SharedDeviceRecord> busyRecords_;
  std::vector<uint8_t> startupImage_;
};

}  // namespace zqusb
