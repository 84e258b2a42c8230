#include "PathTable.h"

#include "UsbLog.h"
#include "UsbTransportSelector.h"

namespace zqusb {

PathTable& PathTable::instance() {
  static PathTable table;
  return table;
}

std::vector<std::string> PathTable::paths() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!valid_) {
    paths_.clear();
    std::vector<zqplatform::UsbDeviceDescription> devices;
    const int status = usbTransport().enumerate(&devices);
    if (status != zqplatform::kUsbOk)
      usbLog(31, "SetupDiGetClassDevs failed for backend %d, GetLastError=%lu", 0,
             static_cast<unsigned long>(-status));
    for (const auto& device : devices) {
      if (static_cast<int>(paths_.size()) >= kMaxEntries) break;
      paths_.push_back(device.path.substr(0, 255));
    }
    valid_ = true;
  }
  return paths_;
}

int PathTable::indexOf(const std::string& path) {
  const std::vector<std::string> all = paths();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == path) return static_cast<int>(i);
  return -1;
}

}  // namespace zqusb
