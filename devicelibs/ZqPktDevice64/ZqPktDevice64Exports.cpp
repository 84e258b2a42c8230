#include "ZqPktDevice64.h"

#include <ctime>
#include <memory>

#include "DeviceFactory.h"
#include "DeviceList.h"
#include "DiagnosticLog.h"
#include "UsbBackend.h"
#include "ZqUSBDevice.h"

using zqpkt::DeviceList;
using zqpkt::LogLine;
using zqpkt::UsbBackend;
using zqpkt::ZqDevice;
using zqpkt::ZqUSBDevice;

namespace {

UsbBackend& usb() { return UsbBackend::instance(); }

std::shared_ptr<ZqDevice> lookup(int32_t number) {
  DeviceList& list = DeviceList::instance();
  std::lock_guard<std::mutex> lock(list.mutex());
  return list.find(number);
}

// The USB index of a listed USB device, or -1 (logged) when the device is
// listed but is not a USB device, or -2 when it is not listed.
int32_t usbIndexOf(int32_t number, const std::shared_ptr<ZqDevice>& device) {
  if (!device) return -2;
  const auto* usbDevice = dynamic_cast<const ZqUSBDevice*>(device.get());
  if (!usbDevice) {
    LogLine("ZqUSBLegacyEntry: device %d is not a USB device", number);
    return -1;
  }
  return usbDevice->usbIndex();
}

int32_t usbIndexOf(int32_t number) { return usbIndexOf(number, lookup(number)); }

bool initImpl() {
  if (!usb().loaded() && usb().load() != 0) return false;
  DeviceList& list = DeviceList::instance();
  std::lock_guard<std::mutex> lock(list.mutex());
  list.reset(static_cast<uint32_t>(std::time(nullptr)) & 0xFFFF);
  return usb().fn().InitUSBMng();
}

bool deinitImpl() {
  if (!usb().loaded()) return true;
  DeviceList& list = DeviceList::instance();
  {
    // No device thread may be inside the USB manager when it closes, and no
    // device object may outlive the library it calls.
    std::lock_guard<std::mutex> lock(list.mutex());
    list.stopAllThreads();
  }
  usb().fn().CloseUSBMng();
  {
    std::lock_guard<std::mutex> lock(list.mutex());
    list.reset(0);
  }
  usb().unload();
  return true;
}

}  // namespace

bool Init() { return initImpl(); }

bool Deinit() { return deinitImpl(); }

bool InitUSBMng() {
  LogLine("ZqUSBLegacyEntry: InitUSBMng()");
  return initImpl();
}

bool CloseUSBMng() {
  LogLine("ZqUSBLegacyEntry: CloseUSBMng()");
  return deinitImpl();
}

uint32_t ConnectDev(int32_t usbIndex, bool connect) {
  LogLine("ZqPktDevice: ConnectDev(%d, %d)", usbIndex, connect ? 1 : 0);
  if (!usb().loaded() || usbIndex < 0) return 0;
  DeviceList& list = DeviceList::instance();
  if (!connect) {
    LogLine("ZqPktDevice: Disconnecting device %d", usbIndex);
    std::shared_ptr<ZqDevice> device;
    uint32_t id = 0;
    {
      std::lock_guard<std::mutex> lock(list.mutex());
      int slot = list.slotOf(usbIndex);
      if (slot < 0) slot = list.slotOfUsbIndex(usbIndex);
      if (slot >= 0) {
        device = list.at(slot);
        id = list.deviceId(slot);
      }
    }
    if (!device) {
      LogLine("ZqPktDevice: Device %d not in list", usbIndex);
      return 0;
    }
    if (!device->Disconnect()) {
      LogLine("ZqPktDevice: Failed to disconnect device %d", usbIndex);
      return 0;
    }
    LogLine("ZqPktDevice: Disconnected device %d (device id %d)", usbIndex, static_cast<int>(id));
    return id;
  }

  LogLine("ZqPktDevice: Connecting device %d", usbIndex);
  {
    std::unique_lock<std::mutex> lock(list.mutex());
    const int existing = list.slotOfUsbIndex(usbIndex);
    if (existing >= 0) {
      const uint32_t id = list.deviceId(existing);
      const std::shared_ptr<ZqDevice> device = list.at(existing);
      lock.unlock();
      LogLine("ZqPktDevice: Device %d already in list (device id %d)", usbIndex, static_cast<int>(id));
      if (!device->Reconnect()) {
        LogLine("ZqPktDevice: Reconnect failed for device %d", usbIndex);
        return 0;
      }
      return id;
    }
    if (list.freeSlot() < 0) {
      LogLine("ZqPktDevice: No free device list slot");
      return 0;
    }
  }
  if (!usb().fn().ConnectDev(usbIndex, true)) {
    LogLine("ZqPktDevice: Failed to connect device %d", usbIndex);
    return 0;
  }
  const int32_t modelId = usb().fn().GetTestCode(usbIndex, 24, nullptr);
  LogLine("ZqPktDevice: Model ID: %d", modelId);
  uint32_t id = 0;
  {
    std::lock_guard<std::mutex> lock(list.mutex());
    const int slot = list.freeSlot();
    if (slot < 0) {
      usb().fn().ConnectDev(usbIndex, false);
      LogLine("ZqPktDevice: No free device list slot");
      return 0;
    }
    list.store(slot, zqpkt::createDevice(modelId, usbIndex));
    id = list.deviceId(slot);
    LogLine("ZqPktDevice: Device %d stored in list slot %d", usbIndex, slot);
  }
  LogLine("ZqPktDevice: Connected device %d (device id %d)", usbIndex, static_cast<int>(id));
  return id;
}

bool IsConnect(int32_t device) {
  LogLine("ZqPktDevice: IsConnect(%d)", device);
  const std::shared_ptr<ZqDevice> d = lookup(device);
  if (!d) return false;
  const bool connected = d->IsConnect();
  LogLine("ZqPktDevice: IsConnect(%d) = %d", device, connected ? 1 : 0);
  return connected;
}

int GetDeviceCnt() { return usb().loaded() ? usb().fn().GetDeviceCnt() : 0; }

int GetDeviceInfo(void* record) { return usb().loaded() ? usb().fn().GetDeviceInfo(record) : -1; }

bool RegProductID(int32_t productId) {
  DeviceList::instance().registeredProductId = static_cast<uint32_t>(productId);
  return usb().loaded() && usb().fn().RegProductID(productId);
}

int GetRegProductID() {
  const int registered = static_cast<int>(DeviceList::instance().registeredProductId);
  if (!usb().loaded()) return registered;
  const int value = usb().fn().GetRegProductID();
  if (value != registered) LogLine("ZqPktDevice: GetRegProductID() = %d, gProductID = %d", value, registered);
  return value;
}

int32_t GetModelID(int32_t usbIndex) {
  return usb().loaded() ? usb().fn().GetTestCode(usbIndex, 24, nullptr) : 0;
}

int32_t GetTestCode(int32_t device, int32_t code, void* data) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  if (!d) return 0;
  if (code == 24 && !data) return d->GetModelID();
  // One lookup, so an id that needs the USB-index fallback warns once.
  const int32_t index = usbIndexOf(device, d);
  return index >= 0 && usb().loaded() ? usb().fn().GetTestCode(index, code, data) : 0;
}

bool SetTestCode(int32_t device, int32_t code, void* data) {
  const int32_t index = usbIndexOf(device);
  return index >= 0 && usb().loaded() && usb().fn().SetTestCode(index, code, data);
}

int GetUSBType(int32_t device) {
  if (!usb().loaded()) return 0;
  const int32_t index = usbIndexOf(device);
  return usb().fn().GetUSBType(index == -2 ? device : index);
}

bool WriteCmd(int32_t device, int32_t command, int32_t value) {
  const int32_t index = usbIndexOf(device);
  return index >= 0 && usb().loaded() && usb().fn().WriteCmd(index, command, value);
}

bool RW_TCA(int32_t device, void* data, int32_t length, uint8_t port, int32_t value, int32_t write) {
  const int32_t index = usbIndexOf(device);
  return index >= 0 && usb().loaded() && usb().fn().RW_TCA(index, data, length, port, value, write);
}

bool WriteToCtrlEndPoint(int32_t device, uint8_t request, uint16_t value, uint16_t index, void* data,
                         int32_t length) {
  const int32_t usbIndex = usbIndexOf(device);
  return usbIndex >= 0 && usb().loaded() &&
         usb().fn().WriteToCtrlEndPoint(usbIndex, request, value, index, data, length);
}

bool ReadFromCtrlEndPoint(int32_t device, uint8_t request, uint16_t value, uint16_t index, void* data,
                          int32_t* length) {
  const int32_t usbIndex = usbIndexOf(device);
  return usbIndex >= 0 && usb().loaded() &&
         usb().fn().ReadFromCtrlEndPoint(usbIndex, request, value, index, data, length);
}

bool SetFPGAMasterEnd(int32_t device) {
  const int32_t index = usbIndexOf(device);
  if (index < 0) return false;
  return !usb().loaded() || usb().fn().SetFPGAMasterEnd(index);
}

void SetSystemLogCallback(ZqPktLogCallback callback) {
  if (usb().loaded() && usb().fn().SetSystemLogCallback) usb().fn().SetSystemLogCallback(callback);
}

bool WriteData(int32_t device, const void* data, int32_t length) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d && length >= 0 && d->WriteData(data, static_cast<size_t>(length));
}

bool ReadData(int32_t device, void* buffer, int32_t* length) {
  if (!length) return false;
  const std::shared_ptr<ZqDevice> d = lookup(device);
  if (!d || !buffer || *length <= 0) {
    *length = 0;
    return false;
  }
  size_t count = static_cast<size_t>(*length);
  const bool ok = d->ReadData(buffer, &count);
  *length = static_cast<int32_t>(count);
  return ok;
}

bool ReadEeprom(int32_t device, int32_t address, void* buffer, int32_t length) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d && d->ReadEeprom(address, buffer, length);
}

bool ReadEepromEx(int32_t device, void* record) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d && d->ReadEepromEx(record);
}

bool WriteEeprom(int32_t device, int32_t address, const void* data, int32_t length) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d && d->WriteEeprom(address, data, length);
}

void ClearLeakData(int32_t device) {
  if (const std::shared_ptr<ZqDevice> d = lookup(device)) d->ClearLeakData();
}

void SetWaitTimeOut(int32_t device, int32_t milliseconds) {
  if (const std::shared_ptr<ZqDevice> d = lookup(device)) d->SetWaitTimeOut(milliseconds);
}

bool LoadFpgaFw(int32_t device, const void* image, int32_t size) {
  LogLine("ZqPktDevice: LoadFpgaFw(iDev=%d, size=%d)", device, size);
  const std::shared_ptr<ZqDevice> d = lookup(device);
  if (!d) {
    LogLine("ZqPktDevice: LoadFpgaFw failed, device %d not found", device);
    return false;
  }
  const bool ok = size >= 0 && d->LoadFpgaFw(image, static_cast<size_t>(size));
  LogLine("ZqPktDevice: LoadFpgaFw(iDev=%d) = %d", device, ok ? 1 : 0);
  return ok;
}

int32_t SendPktCmd(int32_t device, uint32_t commandId, const void* commandData, size_t commandDataSize,
                   uint32_t* status, void* responseData, size_t* responseDataSize, int32_t timeoutMs) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d ? d->SendPktCmd(commandId, commandData, commandDataSize, status, responseData, responseDataSize,
                           timeoutMs)
           : -1;
}

int32_t WaitForPktResponse(int32_t device, const int32_t* serials, size_t count, int32_t timeoutMs) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d ? d->WaitForPktResponse(serials, count, timeoutMs) : 0;
}

bool IsPktResponsePending(int32_t device, int32_t serial) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d && d->IsPktResponsePending(serial);
}

bool CancelPktResponse(int32_t device, int32_t serial) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d && d->CancelPktResponse(serial);
}

int32_t DequeueEvent(int32_t device, uint32_t topics[3], void* payload, uint32_t* payloadLength,
                     int32_t timeoutMs) {
  const std::shared_ptr<ZqDevice> d = lookup(device);
  return d ? d->DequeueEvent(topics, payload, payloadLength, timeoutMs) : -1;
}
