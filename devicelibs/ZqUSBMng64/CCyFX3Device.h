#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zqplatform/UsbDeviceHandle.h"

// One opened analyzer: its control pipe and its two data pipes, with the
// time-outs, the transfer lock and the per-device facts the memory and FPGA
// code keep (memory kind, device state, I/O-expander tables). Transfers go
// through the process's USB transport; a handle is shared by every object
// that opens the same path.
namespace zqusb {

class CCyFX3Device {
 public:
  CCyFX3Device() = default;
  ~CCyFX3Device() { Close(); }
  CCyFX3Device(const CCyFX3Device&) = delete;
  CCyFX3Device& operator=(const CCyFX3Device&) = delete;

  bool OpenPath(const std::string& path);
  void Close();
  bool isOpen() const { return handle_ != nullptr; }
  const std::string& path() const { return path_; }

  uint16_t vendorId() const { return description_.vendorId; }
  uint16_t productId() const { return description_.productId; }
  // 1 full, 2 high, 4 super speed.
  int speedCode() const { return description_.speedCode; }
  bool isSuperSpeed() const { return description_.speedCode == 4; }
  int lastError() const { return lastError_; }

  // Vendor request on the default control pipe; `length` in/out.
  bool controlTransfer(bool in, uint8_t request, uint16_t value, uint16_t index, uint8_t* buffer,
                       int* length);
  // Data pipes; `length` in/out. A time-out aborts the pipe so that the next
  // transfer starts clean. The quick read waits 50 ms only.
  bool bulkIn(uint8_t* buffer, int* length, bool quick = false);
  bool bulkOut(const uint8_t* buffer, int* length);
  bool resetParentPort();
  int maxTransferSize() const { return handle_ ? handle_->maxTransferSize() : 0; }

  void setBulkInTimeout(uint32_t ms) { bulkInTimeoutMs_ = ms; }
  uint32_t bulkInTimeout() const { return bulkInTimeoutMs_; }

  std::recursive_mutex& transferLock() { return transferLock_; }

  // Memory kind (-1 unknown, 0..3) and device state (-1 unknown, 0, 1).
  int memoryKind = -1;
  int deviceState = -1;
  int expanderPosition[4] = {0, 3, 1, 2};
  int expanderBits[4] = {0, 2, 3, 1};

 private:
  std::shared_ptr<zqplatform::UsbDeviceHandle> handle_;
  zqplatform::UsbDeviceDescription description_;
  std::string path_;
  std::recursive_mutex transferLock_;
  uint32_t controlTimeoutMs_ = 3000;
  uint32_t bulkInTimeoutMs_ = 3000;
  uint32_t bulkOutTimeoutMs_ = 3000;
  std::atomic<int> lastError_{0};
};

}  // namespace zqusb
