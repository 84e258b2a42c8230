#include "DeviceList.h"

#include "DiagnosticLog.h"
#include "ZqUSBDevice.h"

namespace zqpkt {

DeviceList& DeviceList::instance() {
  static DeviceList list;
  return list;
}

DeviceList::~DeviceList() { reset(0); }

void DeviceList::reset(uint32_t idBase) {
  stopAllThreads();
  for (auto& slot : slots_) slot.reset();
  idBase_ = idBase & 0xFFFF;
  registeredProductId = 0;
}

void DeviceList::stopAllThreads() {
  for (auto& slot : slots_)
    if (slot) slot->StopThreads();
}

int DeviceList::slotOf(int32_t number) const {
  if (!(static_cast<uint32_t>(number) & 0x10000)) return -1;
  const uint32_t slot = ((static_cast<uint32_t>(number) & 0xFFFF) - idBase_) & 0xFFFF;
  if (static_cast<uint32_t>(number) > 0x1FFFF || slot >= kSlots || !slots_[slot]) return -1;
  return static_cast<int>(slot);
}

int DeviceList::slotOfUsbIndex(int32_t usbIndex) const {
  for (int i = 0; i < kSlots; ++i) {
    const auto* device = dynamic_cast<const ZqUSBDevice*>(slots_[i].get());
    if (device && device->usbIndex() == usbIndex) return i;
  }
  return -1;
}

std::shared_ptr<ZqDevice> DeviceList::find(int32_t number, bool warn) {
  int slot = slotOf(number);
  if (slot < 0) {
    if (warn) LogLine("ZqPktDevice: warning: invalid device id %d, trying USB VM id lookup", number);
    slot = slotOfUsbIndex(number);
  }
  return slot < 0 ? nullptr : slots_[slot];
}

int DeviceList::freeSlot() const {
  for (int i = 0; i < kSlots; ++i)
    if (!slots_[i]) return i;
  return -1;
}

}  // namespace zqpkt
