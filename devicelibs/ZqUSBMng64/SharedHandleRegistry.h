#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "zqplatform/UsbDeviceHandle.h"

// One open handle per device path in this process: several device objects
// may hold the same path (a connection, a scan, a test-code write), and the
// handle closes with the last of them.
namespace zqusb {

class SharedHandleRegistry {
 public:
  static SharedHandleRegistry& instance();

  // The path's handle, opened through the active transport when no holder
  // has it; null with *status set on failure.
  std::shared_ptr<zqplatform::UsbDeviceHandle> acquire(const std::string& path, int* status);
  size_t openCount(const std::string& path);

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<zqplatform::UsbDeviceHandle>> handles_;
};

}  // namespace zqusb
