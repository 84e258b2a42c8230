#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "ZqDevice.h"

// The packet library's devices: 256 slots, each owning its device object.
// A device id is ((slot + id base) mod 2^16) | 0x10000, the id base being
// the low 16 bits of the time at Init; a USB index is accepted wherever a
// device id is.
namespace zqpkt {

class ZqUSBDevice;

class DeviceList {
 public:
  static constexpr int kSlots = 256;
  static DeviceList& instance();
  // Stops the devices' threads before they are destroyed.
  ~DeviceList();

  // Empties the list: every device's threads are stopped, then the objects
  // are destroyed.
  void reset(uint32_t idBase);
  std::mutex& mutex() { return mutex_; }

  // Under mutex(): the device (shared, so that a call in progress keeps it
  // alive while the list changes) for a device id or USB index (with the
  // warning line for a non-id number), or null.
  std::shared_ptr<ZqDevice> find(int32_t number, bool warn = true);
  int slotOf(int32_t number) const;
  int slotOfUsbIndex(int32_t usbIndex) const;
  int freeSlot() const;
  std::shared_ptr<ZqDevice> at(int slot) const { return slots_[slot]; }
  void store(int slot, std::unique_ptr<ZqDevice> device) { slots_[slot] = std::move(device); }
  uint32_t deviceId(int slot) const { return ((static_cast<uint32_t>(slot) + idBase_) & 0xFFFF) | 0x10000; }
  void stopAllThreads();

  uint32_t registeredProductId = 0;

 private:
  std::mutex mutex_;
  std::shared_ptr<ZqDevice> slots_[kSlots];
  uint32_t idBase_ = 0;
};

}  // namespace zqpkt
