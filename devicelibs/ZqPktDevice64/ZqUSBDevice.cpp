#include "ZqUSBDevice.h"

#include <cstring>

#include "UsbBackend.h"

namespace zqpkt {

std::string ZqUSBDevice::SerialNumber() {
  std::lock_guard<std::mutex> lock(serialMutex_);
  if (!serialCached_) {
    char buffer[32] = {};
    if (GetSN(buffer)) {
      buffer[31] = 0;
      if (buffer[0]) {
        serial_ = buffer;
        serialCached_ = true;
      }
    }
  }
  return serial_;
}

void ZqUSBDevice::ForgetSerialNumber() {
  std::lock_guard<std::mutex> lock(serialMutex_);
  serial_.clear();
  serialCached_ = false;
}

int32_t ZqUSBDevice::GetModelID() {
  UsbBackend& usb = UsbBackend::instance();
  return usb.loaded() ? usb.fn().GetTestCode(usbIndex_, 24, nullptr) : 0;
}

bool ZqUSBDevice::GetSN(char serial[32]) {
  UsbBackend& usb = UsbBackend::instance();
  if (!serial || !usb.loaded()) return false;
  return usb.fn().GetTestCode(usbIndex_, 25, serial) != 0;
}

}  // namespace zqpkt
