#pragma once

#include <cstdint>

#include "zqplatform/UsbDeviceDescription.h"

// One opened USB device: its default control pipe and its two data pipes
// (the first bulk IN and bulk OUT endpoint of interface 0). Every call
// returns a UsbStatus; the byte counts come back even on failure.
namespace zqplatform {

class UsbDeviceHandle {
 public:
  virtual ~UsbDeviceHandle() = default;

  virtual UsbDeviceDescription description() const = 0;

  // requestType is the setup packet's bmRequestType; bit 7 set reads.
  virtual int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                              uint8_t* data, uint16_t length, uint32_t timeoutMs, int* transferred) = 0;
  virtual int bulkRead(uint8_t* data, int length, int* transferred, uint32_t timeoutMs) = 0;
  virtual int bulkWrite(const uint8_t* data, int length, int* transferred, uint32_t timeoutMs) = 0;
  // Cancels the bulk transfers in flight so the next one starts clean.
  virtual void abort() = 0;
  virtual int resetPort() = 0;
  // Largest single bulk transfer the back end takes; 0 when not limited.
  virtual int maxTransferSize() const { return 0; }
};

}  // namespace zqplatform
