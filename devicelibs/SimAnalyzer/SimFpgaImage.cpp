#include "SimFpgaImage.h"

#include "zqplatform/ByteOrder.h"

#include <zlib.h>

#include <cstring>

namespace simanalyzer {
namespace {

using zqplatform::get32;
using zqplatform::put32;

const char kMagic[8] = {'Z', 'Q', 'S', 'I', 'M', 'F', 'P', 'G'};

}  // namespace

std::vector<uint8_t> SimFpgaImage::make(uint32_t firmwareId, size_t bodyLength, int32_t modelCode) {
  bodyLength += bodyLength & 1;
  std::vector<uint8_t> image(kHeaderSize + bodyLength, 0);
  uint32_t state = firmwareId * 2654435761u + 12345u;
  for (auto it = image.begin() + kHeaderSize; it != image.end(); ++it) {
    state = state * 1103515245u + 12345u;
    *it = static_cast<uint8_t>(state >> 16);
  }
  std::memcpy(image.data(), kMagic, 8);
  put32(image.data() + 8, firmwareId);
  put32(image.data() + 12, static_cast<uint32_t>(bodyLength));
  put32(image.data() + 16,
        static_cast<uint32_t>(crc32(0, image.data() + kHeaderSize, static_cast<uInt>(bodyLength))));
  put32(image.data() + 20, static_cast<uint32_t>(modelCode));
  return image;
}

size_t SimFpgaImage::announcedLength(const uint8_t* data, size_t size) {
  if (!data || size < kHeaderSize || std::memcmp(data, kMagic, 8) != 0) return 0;
  const uint32_t body = get32(data + 12);
  if (body > (1u << 30)) return 0;
  return kHeaderSize + body;
}

bool SimFpgaImage::check(const uint8_t* data, size_t size, int32_t modelCode, std::string* why) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  const size_t total = announcedLength(data, size);
  if (total == 0) return fail("not an FPGA image of this analyzer (bad header)");
  if (size < total) return fail("image shorter than its header announces");
  const uint32_t crc =
      static_cast<uint32_t>(crc32(0, data + kHeaderSize, static_cast<uInt>(total - kHeaderSize)));
  if (crc != get32(data + 16)) return fail("image checksum mismatch");
  const int32_t forModel = static_cast<int32_t>(get32(data + 20));
  if (forModel != 0 && modelCode != 0 && forModel != modelCode) return fail("image is for another model");
  return true;
}

}  // namespace simanalyzer
