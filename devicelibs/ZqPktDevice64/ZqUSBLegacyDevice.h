#pragma once

#include "ZqUSBDevice.h"

// The older analyzers: every operation goes to the USB manager's function of
// the same name under the device's USB index.
namespace zqpkt {

class ZqUSBLegacyDevice : public ZqUSBDevice {
 public:
  using ZqUSBDevice::ZqUSBDevice;

  bool IsConnect() override;
  bool Disconnect() override;
  bool Reconnect() override;
  bool IsPacketDevice() const override { return false; }
  bool WriteData(const void* data, size_t length) override;
  bool ReadData(void* buffer, size_t* length) override;
  void ClearLeakData() override;
  bool LoadFpgaFw(const void* image, size_t size) override;
  bool WriteEeprom(int32_t address, const void* data, int32_t length) override;
  bool ReadEeprom(int32_t address, void* buffer, int32_t length) override;
  bool ReadEepromEx(void* record) override;
  void SetWaitTimeOut(int32_t milliseconds) override;
};

}  // namespace zqpkt
