#pragma once
// The three device calls the device report and the probe check make. The
// capture side binds them to the device run library (DeviceApi paGetInfo,
// laReadFWInfo, laStop); tests give a fixed device.
#include <cstdint>

class DeviceInfoAccess {
 public:
  virtual ~DeviceInfoAccess() = default;
  // Copies information item `item` into out (at most size bytes).
  virtual void GetInfo(int slot, int item, void* out, int size) = 0;
  // Reads the 1024-byte firmware trigger information; non-zero on success.
  virtual int ReadFwInfo(int slot, uint8_t* block, int length) = 0;
  virtual void Stop(int slot) = 0;
};
