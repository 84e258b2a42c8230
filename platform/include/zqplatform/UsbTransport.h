#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zqplatform/UsbDeviceDescription.h"
#include "zqplatform/UsbDeviceHandle.h"
#include "zqplatform/UsbStatus.h"

// A way to reach USB devices: the libusb back end for real analyzers, the
// simulated analyzers for machines without them.
namespace zqplatform {

class UsbTransport {
 public:
  virtual ~UsbTransport() = default;
  virtual const char* name() const = 0;
  // Fills `devices` with what is on the bus now; returns a UsbStatus.
  virtual int enumerate(std::vector<UsbDeviceDescription>* devices) = 0;
  // Opens the device at `path`; null with *status set on failure.
  virtual std::unique_ptr<UsbDeviceHandle> open(const std::string& path, int* status) = 0;
};

}  // namespace zqplatform
