#include "DeviceInfoBlock.h"

#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace zqusb {
namespace {

// Scramble key: 21 characters and the terminating zero; only the even bytes
// take part.
const char kScrambleKey[22] = "ZqLogicInfoBlockKey21";

// Models whose information block is stored scrambled.
constexpr int32_t kScrambledModels[27] = {200, 201, 202, 203, 204, 205, 206, 207, 208,
                                          209, 210, 211, 212, 213, 220, 221, 222, 223,
                                          224, 225, 226, 227, 228, 229, 300, 313, 333};

using zqplatform::get16;
using zqplatform::put16;
using zqplatform::put32;

}  // namespace

void DeviceInfoBlock::put32(size_t at, uint32_t v) { zqusb::put32(bytes + at, v); }

std::string DeviceInfoBlock::identity() const {
  const char* text = reinterpret_cast<const char*>(bytes + kIdentityOffset);
  return std::string(text, strnlen(text, 31));
}

void DeviceInfoBlock::setTestCode(const uint8_t code[16]) {
  std::memcpy(bytes + kTestCodeOffset, code, 16);
  for (int n = 0; n < 2; ++n) std::memcpy(copy(n) + 4, code, 8);
}

void DeviceInfoBlock::setModelCode(int32_t model) {
  put32(kModelOffset, static_cast<uint32_t>(model));
  for (int n = 0; n < 2; ++n) zqusb::put32(copy(n) + 12, static_cast<uint32_t>(model));
}

void DeviceInfoBlock::setIdentity(const uint8_t identity[32]) {
  std::memcpy(bytes + kIdentityOffset, identity, 32);
  for (int n = 0; n < 2; ++n) std::memcpy(copy(n) + 16, identity, 16);
}

bool DeviceInfoBlock::copyValid(const uint8_t* record) {
  if (get16(record) != kCopyTag) return false;
  uint16_t sum = 0;
  for (int i = 0; i < 16; ++i) sum = static_cast<uint16_t>(sum + get16(record + 2 * i));
  return sum == 0x55AA;
}

void DeviceInfoBlock::sealCopy(uint8_t* record) {
  put16(record, kCopyTag);
  uint16_t sum = 0;
  for (int i = 0; i < 16; ++i)
    if (i != 1) sum = static_cast<uint16_t>(sum + get16(record + 2 * i));
  put16(record + 2, static_cast<uint16_t>(0x55AA - sum));
}

bool DeviceInfoBlock::repairFromCopies() {
  for (int n = 0; n < 2; ++n) {
    const uint8_t* source = copy(n);
    const bool wordA = source[4] | source[5] | source[6] | source[7];
    const bool wordB = source[8] | source[9] | source[10] | source[11];
    if (!copyValid(source) || !wordA || !wordB) continue;
    uint8_t record[kCopySize];
    std::memcpy(record, source, kCopySize);
    std::memcpy(bytes + kTestWordAOffset, record + 4, 8);
    std::memcpy(bytes + kModelOffset, record + 12, 4);
    std::memcpy(bytes + kIdentityOffset, record + 16, 16);
    std::memcpy(copy(1 - n), record, kCopySize);
    sealCopy(copy(0));
    sealCopy(copy(1));
    return true;
  }
  return false;
}

void DeviceInfoBlock::scramble() {
  uint8_t previous = 0;
  for (size_t i = 0; i < 180; ++i) {
    const uint8_t cipher =
        static_cast<uint8_t>(previous ^ static_cast<uint8_t>(kScrambleKey[(2 * i) % 22]) ^ bytes[8 + i]);
    bytes[8 + i] = cipher;
    previous = cipher;
  }
}

void DeviceInfoBlock::unscramble() {
  uint8_t previous = 0;
  for (size_t i = 0; i < 180; ++i) {
    const uint8_t cipher = bytes[8 + i];
    bytes[8 + i] = static_cast<uint8_t>(cipher ^ previous ^ static_cast<uint8_t>(kScrambleKey[(2 * i) % 22]));
    previous = cipher;
  }
}

bool DeviceInfoBlock::modelIsScrambled(int32_t model) {
  return model == 600 || std::find(std::begin(kScrambledModels), std::end(kScrambledModels), model) !=
                             std::end(kScrambledModels);
}

void DeviceInfoBlock::prepareForWrite() {
  sealCopy(copy(0));
  sealCopy(copy(1));
  put32(kMagicOffset, kMagic);
  put32(kMarkerOffset, 0);
  std::memset(bytes + kSize, 0, kRawSize - kSize);
  if (modelIsScrambled(modelCode())) {
    put32(kMarkerOffset, kScrambledMarker);
    scramble();
  }
}

}  // namespace zqusb
