#include "SharedHandleRegistry.h"

#include "UsbTransportSelector.h"

namespace zqusb {

SharedHandleRegistry& SharedHandleRegistry::instance() {
  static SharedHandleRegistry registry;
  return registry;
}

std::shared_ptr<zqplatform::UsbDeviceHandle> SharedHandleRegistry::acquire(const std::string& path,
                                                                           int* status) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = handles_.begin(); it != handles_.end();)
    it = it->second.expired() ? handles_.erase(it) : std::next(it);
  if (auto existing = handles_[path].lock()) {
    *status = zqplatform::kUsbOk;
    return existing;
  }
  std::shared_ptr<zqplatform::UsbDeviceHandle> handle = usbTransport().open(path, status);
  if (!handle) {
    handles_.erase(path);
    return nullptr;
  }
  handles_[path] = handle;
  return handle;
}

size_t SharedHandleRegistry::openCount(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = handles_.find(path);
  return it == handles_.end() ? 0 : static_cast<size_t>(it->second.use_count());
}

}  // namespace zqusb
