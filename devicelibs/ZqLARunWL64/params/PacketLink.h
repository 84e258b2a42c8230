#pragma once

#include <cstdint>

namespace zqparams {

// The transfers a family controller makes to its device through the packet
// device library binding. `device` is the device index of the binding.
// Results are the library's: true on success.
class PacketLink {
 public:
  virtual ~PacketLink() = default;

  virtual bool WriteData(uint32_t device, const uint8_t* data, int32_t length) = 0;
  // *length: bytes asked for on entry, bytes received on return.
  virtual bool ReadData(uint32_t device, uint8_t* buffer, int32_t* length) = 0;
  // I/O-expander access on the probe ports.
  virtual bool RW_TCA(uint32_t device, uint8_t* data, int32_t length, int32_t port, int32_t value,
                      int32_t write) = 0;
  virtual bool WriteToCtrlEndPoint(uint32_t device, uint8_t request, uint16_t value, uint16_t index,
                                   uint8_t* data, int32_t length) = 0;
  virtual bool ReadFromCtrlEndPoint(uint32_t device, uint8_t request, uint16_t value, uint16_t index,
                                    uint8_t* data, int32_t* length) = 0;
};

}  // namespace zqparams
