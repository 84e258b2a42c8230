#include "SimSpiFlash.h"

#include <algorithm>

namespace simanalyzer {

bool SimSpiFlash::packet(const uint8_t* data, size_t size) {
  if (!data || size < 2) return false;
  if (data[0] == 0x02) return size == 2;
  if (data[0] != 0x01 || size < 5) return false;
  const size_t writeLength = data[1] | static_cast<size_t>(data[2]) << 8;
  const size_t totalLength = data[3] | static_cast<size_t>(data[4]) << 8;
  if (writeLength == 0 || writeLength > 4100 || totalLength < writeLength ||
      totalLength - writeLength > 4096 || size != 5 + writeLength)
    return false;
  return transaction(data + 5, writeLength, totalLength);
}

bool SimSpiFlash::transaction(const uint8_t* write, size_t writeLength, size_t totalLength) {
  answer_.assign(totalLength, 0);
  const uint8_t command = write[0];
  const uint32_t address =
      writeLength >= 4
          ? (static_cast<uint32_t>(write[1]) << 16 | static_cast<uint32_t>(write[2]) << 8 | write[3])
          : 0;
  const size_t readLength = totalLength - writeLength;
  switch (command) {
    case 0x9F:
      if (readLength >= 3) {
        answer_[writeLength] = 0xC2;
        answer_[writeLength + 1] = 0x28;
        answer_[writeLength + 2] = 0x12;
      }
      return true;
    case 0x06:
      writeEnabled_ = true;
      return true;
    case 0x05:
      if (readLength >= 1) answer_[writeLength] = 0;  // never busy: erases finish at once
      return true;
    case 0x20:
    case 0x52:
    case 0xD8: {
      const uint32_t block = command == 0x20 ? 0x1000 : command == 0x52 ? 0x8000 : 0x10000;
      if (!writeEnabled_ || writeLength < 4 || address % block != 0 || address + block > kSize) return false;
      std::fill(memory_.begin() + address, memory_.begin() + address + block, 0xFF);
      writeEnabled_ = false;
      ++eraseCount_;
      return true;
    }
    case 0x02: {
      if (writeLength < 4 || address + (writeLength - 4) > kSize) return false;
      for (size_t i = 4; i < writeLength; ++i)
        memory_[address + i - 4] &= write[i];  // programming only clears bits
      return true;
    }
    case 0x03:
      if (writeLength < 4 || address + readLength > kSize) return false;
      std::copy(memory_.begin() + address, memory_.begin() + address + readLength,
                answer_.begin() + writeLength);
      return true;
    default:
      return false;
  }
}

}  // namespace simanalyzer
