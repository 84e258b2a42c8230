#include "DeviceMemory.h"

#include <cstring>
#include <vector>

#include "SpiFlash.h"
#include "VendorRequest.h"

namespace zqusb {
namespace {

constexpr uint8_t kEepromRead = 0xB3;
constexpr uint8_t kEepromWrite = 0xB4;
constexpr uint8_t kParameterRequest = 0xC2;

}  // namespace

bool DeviceMemory::setParameter(CCyFX3Device& device, uint8_t parameter, uint8_t value) {
  uint8_t block[8] = {parameter, value};
  return VendorRequest{block, kParameterRequest, 0, 0, 8, false}.send(device);
}

bool DeviceMemory::setMemoryMode(CCyFX3Device& device, int kind) {
  if (kind == 0) return setParameter(device, kParameterMemoryMode, 0);
  if (kind == 1 || kind == 2) return setParameter(device, kParameterMemoryMode, 1);
  return true;
}

bool DeviceMemory::access(CCyFX3Device& device, uint8_t* buffer, int32_t length, bool write,
                          uint32_t address) {
  if (!buffer || length < 0) return false;
  std::lock_guard<std::recursive_mutex> lock(device.transferLock());
  if (device.memoryKind == 3 && device.deviceState == 1) {
    // The 32-bit information address space maps onto the flash's upper half.
    const uint32_t spiAddress = (address >> 24) * 256 + 0x20000;
    SpiFlash flash(device);
    for (int attempt = 0; attempt < 2; ++attempt)
      if (write ? flash.write(spiAddress, buffer, length) : flash.read(spiAddress, buffer, length))
        return true;
    return false;
  }
  if (!setMemoryMode(device, device.memoryKind)) return false;
  const uint32_t adjusted = address + (device.memoryKind == 2 ? 2 : 0);
  if (!write) return VendorRequest::at(kEepromRead, adjusted, buffer, length, true).send(device);
  if (!VendorRequest::at(kEepromWrite, adjusted, buffer, length, false).send(device)) return false;
  std::vector<uint8_t> back(static_cast<size_t>(length));
  return VendorRequest::at(kEepromRead, adjusted, back.data(), length, true).send(device) &&
         std::memcmp(back.data(), buffer, back.size()) == 0;
}

}  // namespace zqusb
