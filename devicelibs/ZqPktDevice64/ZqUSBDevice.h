#pragma once

#include <mutex>
#include <string>

#include "ZqDevice.h"

// A device reached through the USB manager under its USB index. Keeps the
// device's serial number once read: it names the device's dump folder.
namespace zqpkt {

class ZqUSBDevice : public ZqDevice {
 public:
  explicit ZqUSBDevice(int32_t usbIndex) : usbIndex_(usbIndex) {}

  int32_t usbIndex() const { return usbIndex_; }
  // The serial number; empty when the device has none or it cannot be read.
  std::string SerialNumber();
  void ForgetSerialNumber();

  int32_t GetModelID() override;
  bool GetSN(char serial[32]) override;

 private:
  int32_t usbIndex_;
  std::mutex serialMutex_;
  std::string serial_;
  bool serialCached_ = false;
};

}  // namespace zqpkt
