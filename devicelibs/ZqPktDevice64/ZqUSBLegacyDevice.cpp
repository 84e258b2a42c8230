#include "ZqUSBLegacyDevice.h"

#include <cstdint>

#include "DiagnosticLog.h"
#include "UsbBackend.h"

namespace zqpkt {
namespace {

UsbBackend& usb() { return UsbBackend::instance(); }

}  // namespace

bool ZqUSBLegacyDevice::IsConnect() { return usb().loaded() && usb().fn().IsConnect(usbIndex()); }

bool ZqUSBLegacyDevice::Disconnect() {
  ForgetSerialNumber();
  return usb().loaded() && usb().fn().ConnectDev(usbIndex(), false);
}

bool ZqUSBLegacyDevice::Reconnect() {
  if (!usb().loaded()) return false;
  return usb().fn().IsConnect(usbIndex()) || usb().fn().ConnectDev(usbIndex(), true);
}

bool ZqUSBLegacyDevice::WriteData(const void* data, size_t length) {
  if (!usb().loaded() || !data || length > INT32_MAX) return false;
  if (dumpsEnabled()) DumpRaw(SerialNumber().c_str(), kDumpWrite, 0, data, length);
  return usb().fn().WriteData(usbIndex(), data, static_cast<int32_t>(length));
}

bool ZqUSBLegacyDevice::ReadData(void* buffer, size_t* length) {
  if (!length) return false;
  if (!usb().loaded() || !buffer || *length < 1 || *length > INT32_MAX) {
    *length = 0;
    return false;
  }
  int32_t count = static_cast<int32_t>(*length);
  const bool ok = usb().fn().ReadData(usbIndex(), buffer, &count);
  if (ok && count > 0 && dumpsEnabled())
    DumpRaw(SerialNumber().c_str(), kDumpRead, 0, buffer, static_cast<size_t>(count));
  *length = ok && count > 0 ? static_cast<size_t>(count) : 0;
  return ok;
}

void ZqUSBLegacyDevice::ClearLeakData() {
  if (usb().loaded()) usb().fn().ClearLeakData(usbIndex());
}

bool ZqUSBLegacyDevice::LoadFpgaFw(const void* image, size_t size) {
  if (!usb().loaded() || !image || size > INT32_MAX) return false;
  return usb().fn().LoadFpgaFw(usbIndex(), image, static_cast<int32_t>(size));
}

bool ZqUSBLegacyDevice::WriteEeprom(int32_t address, const void* data, int32_t length) {
  return usb().loaded() && data && usb().fn().WriteEeprom(usbIndex(), address, data, length);
}

bool ZqUSBLegacyDevice::ReadEeprom(int32_t address, void* buffer, int32_t length) {
  return usb().loaded() && buffer && usb().fn().ReadEeprom(usbIndex(), address, buffer, length);
}

bool ZqUSBLegacyDevice::ReadEepromEx(void* record) {
  return usb().loaded() && record && usb().fn().ReadEepromEx(usbIndex(), record);
}

void ZqUSBLegacyDevice::SetWaitTimeOut(int32_t milliseconds) {
  if (usb().loaded()) usb().fn().SetWaitTimeOut(usbIndex(), milliseconds);
}

}  // namespace zqpkt
