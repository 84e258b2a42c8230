#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class cPktDevBinding;

// Access to the POD plugged into one probe port. The POD's identification
// memory sits behind the port's I/O expander: a read names the expander
// register kPodMemoryRegister and carries the memory offset in its first
// byte. Layout of that memory: identity text 0-15, model name 16-31, flags
// at 32 (bit 0: a calibration block is stored), property byte at 33,
// calibration block 64-127.
class cPodPort {
 public:
  static constexpr int32_t kPodMemoryRegister = 0x50;
  static constexpr size_t kNameOffset = 0;
  static constexpr size_t kModelOffset = 16;
  static constexpr size_t kFlagsOffset = 32;
  static constexpr size_t kPropertyOffset = 33;
  static constexpr size_t kCalibrationOffset = 64;
  static constexpr size_t kCalibrationSize = 64;

  cPodPort(cPktDevBinding* binding, uint32_t deviceIndex, int port, uint32_t deviceWord);

  int Port() const { return port_; }
  uint32_t DeviceWord() const { return deviceWord_; }

  // Re-reads the POD's identity; false when nothing answers. *hasCalibration
  // tells whether the POD stores a calibration block.
  bool Refresh(bool* hasCalibration);
  // The identity text (at most 16 characters), empty before a refresh.
  std::string IdentityText() const { return identity_; }
  std::string ModelName() const { return model_; }
  uint8_t PropertyByte() const { return property_; }
  bool ReadCalibration(uint8_t* block64);

 private:
  bool ReadMemory(size_t offset, uint8_t* buffer, int32_t length);

  cPktDevBinding* binding_;
  uint32_t deviceIndex_;
  int port_;
  uint32_t deviceWord_;
  std::string identity_;
  std::string model_;
  uint8_t property_ = 0;
};
