#include "DeviceInfoReader.h"

#include <cstring>

#include "DeviceMemory.h"
#include "InstrumentIdentity.h"
#include "SpiFlash.h"

namespace zqusb {
namespace {

const uint8_t kStartupImageHead[16] = {'C',  'Y',  0x1C, 0xB0, 0xE0, 0x08, 0,    0,
                                       0x00, 0x01, 0,    0,    0x10, 0x40, 0x2D, 0xE9};
constexpr uint16_t kBootIdentityProducts[6] = {0x0180, 0x0300, 0x0380, 0x0381, 0x0500, 0x0600};

}  // namespace

bool DeviceInfoReader::detectMemoryKind() {
  std::lock_guard<std::recursive_mutex> lock(device_.transferLock());
  device_.memoryKind = -1;
  memoryKind_ = -1;
  uint8_t head[256] = {};
  const bool readHead = DeviceMemory::access(device_, head, 256, false, 0);
  if (readHead && std::memcmp(head, "EEP NG", 6) == 0) {
    if (device_.deviceState == -1) device_.deviceState = SpiFlash(device_).identify() ? 1 : 0;
    if (device_.deviceState == 1) {
      sawFlashOnly_ = true;
      device_.memoryKind = 3;
      if (DeviceMemory::access(device_, head, 256, false, 0)) {
        memoryKind_ = 3;
        return true;
      }
      device_.memoryKind = -1;
      return false;
    }
  }
  if (!DeviceMemory::setMemoryMode(device_, 1) || !DeviceMemory::access(device_, head, 256, false, 0))
    return false;
  int kind = 0;
  if (std::memcmp(head, kStartupImageHead, 16) == 0) {
    kind = 2;
  } else {
    for (uint16_t product : kBootIdentityProducts) {
      const uint8_t header[16] = {'C',
                                  'Y',
                                  0x19,
                                  0xB2,
                                  static_cast<uint8_t>(product),
                                  static_cast<uint8_t>(product >> 8),
                                  static_cast<uint8_t>(kInstrumentVendorIdLow),
                                  static_cast<uint8_t>(kInstrumentVendorIdHigh)};
      if (std::memcmp(head, header, 16) == 0) kind = 1;
    }
  }
  device_.memoryKind = kind;
  memoryKind_ = kind;
  return DeviceMemory::setMemoryMode(device_, kind);
}

bool DeviceInfoReader::read() {
  std::lock_guard<std::recursive_mutex> lock(device_.transferLock());
  if (memoryKind_ == -1 && !detectMemoryKind()) return false;
  device_.memoryKind = memoryKind_;
  DeviceInfoBlock raw;
  if (!DeviceMemory::access(device_, raw.bytes, 256, false, infoAddress()) &&
      !DeviceMemory::access(device_, raw.bytes, 256, false, infoAddress()))
    return false;
  if (raw.marker() == DeviceInfoBlock::kScrambledMarker) raw.unscramble();
  // Memory that never held a block (erased or foreign) is not information,
  // unless a valid copy record can still tell the device's identity.
  const bool repaired = raw.repairFromCopies();
  if (raw.magic() != DeviceInfoBlock::kMagic && !repaired) return false;
  block_ = raw;
  return true;
}

bool DeviceInfoReader::write() {
  std::lock_guard<std::recursive_mutex> lock(device_.transferLock());
  if (memoryKind_ == -1 && !detectMemoryKind()) return false;
  device_.memoryKind = memoryKind_;
  DeviceInfoBlock image = block_;
  image.prepareForWrite();
  return DeviceMemory::access(device_, image.bytes, 256, true, infoAddress()) ||
         DeviceMemory::access(device_, image.bytes, 256, true, infoAddress());
}

}  // namespace zqusb
