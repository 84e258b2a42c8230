#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ByteOrder.h"

// One device as the shared device table publishes it (312 bytes; the older
// table layout keeps only the first 304):
//   0 i32 present; 4 i32 USB product id; 8 i32 speed class (1..3);
//   12 i32 model code (0 = not identified); 16 char[32] identity text;
//   48 char[256] device path; 304 i32 memory kind; 308 u8 device state;
//   309 u8[3] padding.
namespace zqusb {

struct SharedDeviceRecord {
  static constexpr size_t kSize = 312;
  static constexpr size_t kV1Size = 304;
  static constexpr size_t kPresent = 0, kProductId = 4, kSpeedClass = 8, kModelCode = 12, kIdentity = 16,
                          kPath = 48, kMemoryKind = 304, kState = 308;
  static constexpr size_t kIdentitySize = 32, kPathSize = 256;

  uint8_t bytes[kSize] = {};

  int32_t present() const { return readI32(bytes + kPresent); }
  int32_t productId() const { return readI32(bytes + kProductId); }
  int32_t speedClass() const { return readI32(bytes + kSpeedClass); }
  int32_t modelCode() const { return readI32(bytes + kModelCode); }
  int32_t memoryKind() const { return readI32(bytes + kMemoryKind); }
  uint8_t state() const { return bytes[kState]; }
  std::string identity() const { return text(kIdentity, kIdentitySize); }
  std::string path() const { return text(kPath, kPathSize); }

  void setPresent(int32_t v) { writeI32(bytes + kPresent, v); }
  void setProductId(int32_t v) { writeI32(bytes + kProductId, v); }
  void setSpeedClass(int32_t v) { writeI32(bytes + kSpeedClass, v); }
  void setModelCode(int32_t v) { writeI32(bytes + kModelCode, v); }
  void setMemoryKind(int32_t v) { writeI32(bytes + kMemoryKind, v); }
  void setState(uint8_t v) { bytes[kState] = v; }
  void setIdentity(const std::string& v) { setText(kIdentity, kIdentitySize, v); }
  void setPath(const std::string& v) { setText(kPath, kPathSize, v); }

  // Same device: equal identity texts and model codes when both texts are
  // present, else equal paths.
  bool sameDevice(const SharedDeviceRecord& other) const {
    if (bytes[kIdentity] && other.bytes[kIdentity])
      return std::memcmp(bytes + kIdentity, other.bytes + kIdentity, kIdentitySize) == 0 &&
             modelCode() == other.modelCode();
    return bytes[kPath] && std::memcmp(bytes + kPath, other.bytes + kPath, kPathSize) == 0;
  }

 private:
  std::string text(size_t at, size_t size) const {
    const char* p = reinterpret_cast<const char*>(bytes + at);
    return std::string(p, strnlen(p, size));
  }
  void setText(size_t at, size_t size, const std::string& v) {
    std::memset(bytes + at, 0, size);
    std::memcpy(bytes + at, v.data(), v.size() < size ? v.size() : size - 1);
  }
};

static_assert(sizeof(SharedDeviceRecord) == SharedDeviceRecord::kSize, "shared device record image");
static_assert(SharedDeviceRecord::kPath + SharedDeviceRecord::kPathSize == SharedDeviceRecord::kV1Size,
              "the older record ends after the path");

}  // namespace zqusb
