#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The stand-in FPGA image format that the simulated analyzers accept. The
// real images are the hardware maker's; ours carry a header the simulator
// checks, so that any change the host makes to the bytes on their way (the
// bit-reversed word conversion, padding, chunking) is caught:
//   0  char[8]  "ZQSIMFPG"
//   8  u32      firmware id
//   12 u32      body length in bytes
//   16 u32      CRC-32 (zlib) of the body
//   20 u32      model code the image is for (0 = any)
//   24 u8[8]    zero
//   32 body     (the total length is always even)
namespace simanalyzer {

class SimFpgaImage {
 public:
  static constexpr size_t kHeaderSize = 32;

  // A valid image of about `bodyLength` bytes (rounded up to even) whose body
  // is a pseudo-random sequence seeded by the firmware id.
  static std::vector<uint8_t> make(uint32_t firmwareId, size_t bodyLength, int32_t modelCode = 0);

  // Total image length the header announces, or 0 when the header is not ours.
  static size_t announcedLength(const uint8_t* data, size_t size);

  // True when `data` holds one complete valid image (trailing bytes allowed);
  // otherwise false with the reason.
  static bool check(const uint8_t* data, size_t size, int32_t modelCode, std::string* why);
};

}  // namespace simanalyzer
