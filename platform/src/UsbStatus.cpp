#include "zqplatform/UsbStatus.h"

namespace zqplatform {

const char* usbStatusText(int status) {
  switch (status) {
    case kUsbOk:
      return "success";
    case kUsbTimeout:
      return "timed out";
    case kUsbStall:
      return "endpoint stalled";
    case kUsbNoDevice:
      return "device gone";
    case kUsbIoError:
      return "I/O error";
    case kUsbInvalidArgument:
      return "invalid argument";
    case kUsbNotFound:
      return "device not found";
    case kUsbBusy:
      return "device busy";
    case kUsbOverflow:
      return "overflow";
    case kUsbNotSupported:
      return "not supported";
    case kUsbAccessDenied:
      return "access denied";
    default:
      return "unknown error";
  }
}

}  // namespace zqplatform
