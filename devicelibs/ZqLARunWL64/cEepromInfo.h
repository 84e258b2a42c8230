#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class cPktDevBinding;

// The EEPROM information object of a device controller with a packet
// device: the two calibration reads behind the calibration exports, and
// the two values the connection step hands on, read from the device's
// information record when the object is created: a device word for each
// POD-port object and a 64-byte probe block (two 32-byte halves) for the
// parameter encoder.
class cEepromInfo {
 public:
  static constexpr size_t kAnalogCalSize = 512;
  static constexpr int32_t kAnalogCalAddress = 0x0800;
  static constexpr size_t kCalTableSize = 6144;
  static constexpr int32_t kCalTableAddress = 0x1000;
  static constexpr size_t kCalTablePiece = 256;
  // The information record: device word at 0, probe block from 32.
  static constexpr int32_t kRecordAddress = 0x0700;
  static constexpr size_t kRecordSize = 96;

  using Sleep = std::function<void(int milliseconds)>;

  cEepromInfo(cPktDevBinding* binding, uint32_t deviceIndex, Sleep sleep = {});

  // Copies the 512 calibration bytes, read once and cached, into the
  // caller's buffer. Never writes more than `size` bytes: a smaller buffer
  // is cleared and receives no calibration bytes.
  bool ReadAnalogCal(uint8_t* buffer, int32_t size);
  // Reads the 6144-byte table in 256-byte pieces; a piece that fails or
  // reads "EEP NG" is read again up to three times.
  bool ReadCalTable(uint8_t* buffer, int32_t size);

  uint32_t DeviceWord() const { return deviceWord_; }
  const std::array<uint8_t, 64>& ProbeBlock() const { return probeBlock_; }

 private:
  bool Read(int32_t address, uint8_t* buffer, int32_t length);

  cPktDevBinding* binding_;
  uint32_t deviceIndex_;
  Sleep sleep_;
  std::array<uint8_t, kAnalogCalSize> analogCal_{};
  bool analogCalValid_ = false;
  uint32_t deviceWord_ = 0;
  std::array<uint8_t, 64> probeBlock_{};
};
