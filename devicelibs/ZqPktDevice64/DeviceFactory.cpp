#include "DeviceFactory.h"

#include "ZqUSBLegacyDevice.h"

namespace zqpkt {

// Until the packet protocol is part of this library, packet analyzers are
// served by the pass-through too; the packet device class takes model 600
// here.
std::unique_ptr<ZqDevice> createDevice(int32_t, int32_t usbIndex) {
  return std::make_unique<ZqUSBLegacyDevice>(usbIndex);
}

}  // namespace zqpkt
