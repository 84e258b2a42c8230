#include "StartupImageTable.h"

#include <zlib.h>

#include <cstring>
#include <map>
#include <mutex>

namespace zqusb {
namespace {

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> generate(bool windowsVariant, int kind) {
  const uint32_t bodyLength = windowsVariant ? 6000 : 5968;
  const uint32_t sectionBytes = 24 + bodyLength;  // a whole number of words
  std::vector<uint8_t> image(4 + 8 + sectionBytes + 8, 0);
  image[0] = 'C';
  image[1] = 'Y';
  image[2] = 0x1C;
  image[3] = 0xB0;
  put32(image, 4, sectionBytes / 4);
  put32(image, 8, StartupImageTable::kLoadAddress);
  uint8_t* section = image.data() + 12;
  std::memcpy(section, "ZQBOOT01", 8);
  uint32_t state = static_cast<uint32_t>(kind) * 7919u + (windowsVariant ? 1u : 2u);
  for (uint32_t i = 0; i < bodyLength; ++i) {
    state = state * 1103515245u + 12345u;
    section[24 + i] = static_cast<uint8_t>(state >> 16);
  }
  put32(image, 12 + 8, static_cast<uint32_t>(kind));
  put32(image, 12 + 12, windowsVariant ? 0 : 1);
  put32(image, 12 + 16, bodyLength);
  put32(image, 12 + 20, static_cast<uint32_t>(crc32(0, section + 24, bodyLength)));
  const size_t end = 12 + sectionBytes;
  put32(image, end, 0);
  put32(image, end + 4, StartupImageTable::kLoadAddress);
  return image;
}

}  // namespace

std::string StartupImageTable::nameFor(bool windowsVariant, int kind) {
  return std::string(":/Startup/") + (windowsVariant ? "Win" : "Mac") + "/Kind" + std::to_string(kind) +
         "_Startup.bin";
}

const std::vector<uint8_t>& StartupImageTable::find(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<uint8_t>> images;
  static const std::vector<uint8_t> none;
  std::lock_guard<std::mutex> lock(mutex);
  if (images.empty())
    for (int kind = 1; kind <= 6; ++kind)
      for (bool windows : {true, false}) images[nameFor(windows, kind)] = generate(windows, kind);
  const auto it = images.find(name);
  return it == images.end() ? none : it->second;
}

}  // namespace zqusb
