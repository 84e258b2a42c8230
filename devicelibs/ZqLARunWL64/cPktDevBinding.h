#pragma once

#include <cstddef>
#include <cstdint>

// The run library's binding of the packet-device library. This frame holds
// only what the root object's start needs: the device count, the
// registered family key and the device-information image. Until the
// packet-device library is bound, it finds no analyzer, and the root runs
// offline with its one demonstration controller.
class cPktDevBinding {
 public:
  explicit cPktDevBinding(int familyType) : familyType_(familyType) {}
  ~cPktDevBinding() = default;
  cPktDevBinding(const cPktDevBinding&) = delete;
  cPktDevBinding& operator=(const cPktDevBinding&) = delete;

  int GetDeviceCnt() { return 0; }
  int GetRegProductID() const { return familyType_; }
  // Fills the SharedDeviceBlockV1 image of the enumerated devices.
  bool GetDeviceInfo(uint8_t* buffer, size_t bytes) {
    (void)buffer;
    (void)bytes;
    return false;
  }

 private:
  int familyType_;
};
