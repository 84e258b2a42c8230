#pragma once

#include <cstdint>

#include "CCyFX3Device.h"

// The data exports of one connected device: bulk reads and writes in chunks,
// 32-byte command blocks, draining of left-over data and vendor control
// requests. The device object is the caller's and outlives the connection.
namespace zqusb {

class DeviceConnection {
 public:
  static constexpr uint32_t kCommandMagic = 0x29993275;

  explicit DeviceConnection(CCyFX3Device& device);

  CCyFX3Device& device() { return device_; }
  int chunkSize() const { return chunkSize_; }

  // Reads up to *length bytes; *length = bytes received. True when every
  // chunk transfer succeeded, else whether any byte arrived.
  bool Read(uint8_t* buffer, int32_t* length);
  bool Write(const uint8_t* buffer, int32_t length);
  bool Command(int32_t command, int32_t value);
  // Discards data left in the IN pipe. Long mode (product family 0) keeps
  // reading for up to 500 ms; short mode stops at the first partial read.
  void Drain(bool longMode);
  bool ControlIn(uint8_t request, uint16_t value, uint16_t index, uint8_t* buffer, int32_t* length);
  bool ControlOut(uint8_t request, uint16_t value, uint16_t index, uint8_t* buffer, int32_t length);
  void SetTimeout(int32_t milliseconds);

 private:
  CCyFX3Device& device_;
  int chunkSize_ = 0x10000;
};

}  // namespace zqusb
