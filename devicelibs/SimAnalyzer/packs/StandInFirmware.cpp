#include "StandInFirmware.h"

#include <cstring>

#include "SimFpgaImage.h"

namespace standin {
namespace {

// 8 to 23 KiB of body, so that images of different ids differ in length too.
size_t bodyLength(uint32_t id, uint8_t type) { return 8192 + (((id * 2654435761u) >> 28) ^ type) * 1024; }

}  // namespace

std::vector<uint8_t> firmwareImage(uint32_t id, uint8_t type) {
  return simanalyzer::SimFpgaImage::make(id, bodyLength(id, type));
}

bool isFirmwareImage(const uint8_t* bytes, size_t size, uint32_t id, uint8_t type) {
  const auto expected = firmwareImage(id, type);
  return bytes && size == expected.size() && std::memcmp(bytes, expected.data(), size) == 0;
}

}  // namespace standin
