#include "DeviceFactory.h"

#include "ZqUSBLegacyDevice.h"
#include "ZqUSBPktDevice.h"

namespace zqpkt {

std::unique_ptr<ZqDevice> createDevice(int32_t modelId, int32_t usbIndex) {
  if (modelId == 600) return std::make_unique<ZqUSBPktDevice>(usbIndex);
  return std::make_unique<ZqUSBLegacyDevice>(usbIndex);
}

}  // namespace zqpkt
