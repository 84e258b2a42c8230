#pragma once

#include <libusb.h>

#include <mutex>

#include "zqplatform/UsbTransport.h"

// Real analyzers through libusb-1.0. A device's path is "usb:<bus>-<port
// chain>", so it stays the same while the device sits on one port, also
// across the re-enumeration after its start-up firmware. Without a usable USB
// subsystem (no permission, no bus) the scan finds nothing and opening fails
// cleanly.
namespace zqusb {

class LibusbTransport : public zqplatform::UsbTransport {
 public:
  LibusbTransport();
  ~LibusbTransport() override;

  const char* name() const override { return "libusb"; }
  int enumerate(std::vector<zqplatform::UsbDeviceDescription>* devices) override;
  std::unique_ptr<zqplatform::UsbDeviceHandle> open(const std::string& path, int* status) override;

  static int statusFromLibusb(int error);
  static std::string pathOf(libusb_device* device);

 private:
  bool ready();

  std::mutex mutex_;
  libusb_context* context_ = nullptr;
  bool initTried_ = false;
};

}  // namespace zqusb
