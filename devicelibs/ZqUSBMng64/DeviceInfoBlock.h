#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The device information block kept in the boot memory: 188 bytes of model,
// identity and test code, with two short copy records that repair the main
// fields, optionally scrambled; 256 bytes are read and written, the rest 0.
// A byte image with little-endian accessors:
//   0 u32 magic 0x8A9F13EB; 4 u32 scramble marker (0x9694 or 0);
//   8 u32 test word A; 12 u32 test word B; 16 u8[8] rest of the test code;
//   24 i32 model code; 28 char[32] identity; 60 u8[64] carried unchanged;
//   124 copy record 0; 156 copy record 1 (32 bytes each:
//   u16 tag 0x1120, u16 check, u32 A, u32 B, i32 model, char[16] identity).
namespace zqusb {

class DeviceInfoBlock {
 public:
  static constexpr size_t kSize = 188;
  static constexpr size_t kRawSize = 256;
  static constexpr uint32_t kMagic = 0x8A9F13EB;
  static constexpr uint32_t kScrambledMarker = 0x9694;
  static constexpr size_t kMagicOffset = 0, kMarkerOffset = 4, kTestCodeOffset = 8, kTestWordAOffset = 8,
                          kTestWordBOffset = 12, kModelOffset = 24, kIdentityOffset = 28, kCopy0Offset = 124,
                          kCopy1Offset = 156, kCopySize = 32;
  static constexpr uint16_t kCopyTag = 0x1120;

  uint8_t bytes[kRawSize] = {};

  uint32_t magic() const { return get32(kMagicOffset); }
  uint32_t marker() const { return get32(kMarkerOffset); }
  uint32_t testWordA() const { return get32(kTestWordAOffset); }
  uint32_t testWordB() const { return get32(kTestWordBOffset); }
  int32_t modelCode() const { return static_cast<int32_t>(get32(kModelOffset)); }
  std::string identity() const;
  const uint8_t* copy(int n) const { return bytes + (n ? kCopy1Offset : kCopy0Offset); }
  uint8_t* copy(int n) { return bytes + (n ? kCopy1Offset : kCopy0Offset); }

  void setTestCode(const uint8_t code[16]);
  void setModelCode(int32_t model);
  void setIdentity(const uint8_t identity[32]);

  // A copy record is valid when its tag is right and its sixteen 16-bit
  // words add up to 0x55AA.
  static bool copyValid(const uint8_t* record);
  static void sealCopy(uint8_t* record);
  // Takes the first valid copy with non-zero test words into the main fields
  // and the other copy; false when none qualifies.
  bool repairFromCopies();

  // Bytes 8-187 are chained with a fixed key: c[i] = c[i-1] ^ K[2i mod 22] ^ p[i].
  void scramble();
  void unscramble();
  static bool modelIsScrambled(int32_t model);

  // Seals both copies, sets magic and marker, scrambles when the model asks.
  void prepareForWrite();

 private:
  uint32_t get32(size_t at) const {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  }
  void put32(size_t at, uint32_t v);
};

static_assert(sizeof(DeviceInfoBlock) == DeviceInfoBlock::kRawSize, "information block image");
static_assert(DeviceInfoBlock::kCopy1Offset + DeviceInfoBlock::kCopySize == DeviceInfoBlock::kSize,
              "copy records end the block");

}  // namespace zqusb
