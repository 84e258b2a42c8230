#pragma once

#include <cstdint>
#include <string>

#include "CCyFX3Device.h"
#include "DeviceInfoBlock.h"

// Reads and writes the device information block of one device: finds where
// the boot memory keeps it (memory kind), undoes the scrambling and repairs
// the main fields from the copy records.
namespace zqusb {

class DeviceInfoReader {
 public:
  static constexpr uint32_t kSmallInfoAddress = 1024;
  static constexpr uint32_t kLargeInfoAddress = 0x4000000;

  explicit DeviceInfoReader(CCyFX3Device& device) : device_(device), memoryKind_(device.memoryKind) {}

  bool detectMemoryKind();
  bool read();
  bool write();

  int memoryKind() const { return memoryKind_; }
  // The boot memory said "EEP NG" and the SPI flash identified.
  bool sawFlashOnly() const { return sawFlashOnly_; }
  const DeviceInfoBlock& block() const { return block_; }
  DeviceInfoBlock& block() { return block_; }
  int32_t modelCode() const { return block_.modelCode(); }
  std::string identity() const { return block_.identity(); }

 private:
  uint32_t infoAddress() const { return memoryKind_ == 0 ? kSmallInfoAddress : kLargeInfoAddress; }

  CCyFX3Device& device_;
  int memoryKind_;
  bool sawFlashOnly_ = false;
  DeviceInfoBlock block_;
};

}  // namespace zqusb
