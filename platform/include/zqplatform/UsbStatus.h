#pragma once

// Results of the USB transport: 0 is success, every failure a negative code.
namespace zqplatform {

enum UsbStatus : int {
  kUsbOk = 0,
  kUsbTimeout = -1,
  kUsbStall = -2,
  kUsbNoDevice = -3,
  kUsbIoError = -4,
  kUsbInvalidArgument = -5,
  kUsbNotFound = -6,
  kUsbBusy = -7,
  kUsbOverflow = -8,
  kUsbNotSupported = -9,
  kUsbAccessDenied = -10,
};

const char* usbStatusText(int status);

}  // namespace zqplatform
