#include "SpiFlash.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "VendorRequest.h"
#include "zqplatform/Sleep.h"

namespace zqusb {
namespace {

constexpr uint8_t kSpiPacketRequest = 0xCF;
constexpr uint8_t kSpiAnswerRequest = 0xCE;
constexpr int kMaxPiece = 3840;

void putAddress(uint8_t* p, uint32_t address) {
  p[0] = static_cast<uint8_t>(address >> 16);
  p[1] = static_cast<uint8_t>(address >> 8);
  p[2] = static_cast<uint8_t>(address);
}

}  // namespace

bool SpiFlash::controlPacket(uint8_t value) {
  uint8_t packet[2] = {0x02, value};
  return VendorRequest{packet, kSpiPacketRequest, 0, 0, 2, false}.send(device_);
}

bool SpiFlash::transaction(const uint8_t* write, int writeLength, uint8_t* read, int readLength,
                           bool dataTransfer) {
  if (writeLength <= 0 || writeLength > 4100 || readLength < 0 || readLength > 4096) return false;
  const int total = writeLength + readLength;
  std::vector<uint8_t> packet(5 + static_cast<size_t>(writeLength));
  packet[0] = 0x01;
  packet[1] = static_cast<uint8_t>(writeLength);
  packet[2] = static_cast<uint8_t>(writeLength >> 8);
  packet[3] = static_cast<uint8_t>(total);
  packet[4] = static_cast<uint8_t>(total >> 8);
  std::memcpy(packet.data() + 5, write, static_cast<size_t>(writeLength));
  const bool sent =
      VendorRequest{packet.data(), kSpiPacketRequest, 0, 0, static_cast<int32_t>(packet.size()), false}.send(
          device_);
  // The controller needs time to clock the bytes through the flash.
  if (dataTransfer) {
    const int packetLength = static_cast<int>(packet.size());
    zqplatform::sleepMs(static_cast<uint32_t>(
        (readLength + (packetLength > 10 ? 2 * packetLength : packetLength) + 114) / 1000 + 100));
  } else {
    zqplatform::sleepMs(100);
  }
  if (!sent) return false;
  if (readLength == 0) return true;
  std::vector<uint8_t> answer(static_cast<size_t>(total));
  if (!VendorRequest{answer.data(), kSpiAnswerRequest, 0, 0, total, true}.send(device_)) return false;
  std::memcpy(read, answer.data() + writeLength, static_cast<size_t>(readLength));
  return true;
}

bool SpiFlash::identify() {
  const uint8_t command = 0x9F;
  uint8_t id[3] = {};
  return transaction(&command, 1, id, 3, false) && id[0] == 0xC2 && id[1] == 0x28 && id[2] == 0x12;
}

bool SpiFlash::read(uint32_t address, uint8_t* buffer, int32_t length) {
  if (!buffer || length < 0 || address + static_cast<uint64_t>(length) > kSize) return false;
  for (int32_t done = 0; done < length;) {
    const int piece = std::min(kMaxPiece, length - done);
    uint8_t command[4] = {0x03};
    putAddress(command + 1, address + static_cast<uint32_t>(done));
    if (!transaction(command, 4, buffer + done, piece, true)) return false;
    done += piece;
  }
  return true;
}

bool SpiFlash::erase(uint8_t command, uint32_t address, int maxPolls) {
  const uint8_t writeEnable = 0x06;
  if (!controlPacket(0x00) || !transaction(&writeEnable, 1, nullptr, 0, false)) return false;
  zqplatform::sleepMs(100);
  uint8_t erase[4] = {command};
  putAddress(erase + 1, address);
  if (!transaction(erase, 4, nullptr, 0, false)) return false;
  zqplatform::sleepMs(100);
  for (int poll = 0; poll < maxPolls; ++poll) {
    const uint8_t statusCommand = 0x05;
    uint8_t status = 0;
    if (!transaction(&statusCommand, 1, &status, 1, false)) return false;
    zqplatform::sleepMs(100);
    if (!(status & 1)) return true;
  }
  return false;
}

bool SpiFlash::rewrite(uint32_t blockAddress, uint32_t blockSize, uint32_t at, const uint8_t* data,
                       uint32_t count) {
  std::vector<uint8_t> block(blockSize);
  if (!read(blockAddress, block.data(), static_cast<int32_t>(blockSize))) return false;
  std::memcpy(block.data() + (at - blockAddress), data, count);
  const uint8_t command = blockSize == 0x1000 ? 0x20 : blockSize == 0x8000 ? 0x52 : 0xD8;
  const int maxPolls = blockSize == 0x1000 ? 10000 : blockSize == 0x8000 ? 20000 : 40000;
  if (!erase(command, blockAddress, maxPolls)) return false;
  for (uint32_t done = 0; done < blockSize;) {
    const uint32_t piece = std::min<uint32_t>(kMaxPiece, blockSize - done);
    std::vector<uint8_t> program(4 + piece);
    program[0] = 0x02;
    putAddress(program.data() + 1, blockAddress + done);
    std::memcpy(program.data() + 4, block.data() + done, piece);
    if (!transaction(program.data(), static_cast<int>(program.size()), nullptr, 0, true)) return false;
    done += piece;
  }
  return true;
}

bool SpiFlash::write(uint32_t address, const uint8_t* data, int32_t length) {
  if (!data || length < 0 || address % 256 != 0 || address >= kSize ||
      address + static_cast<uint64_t>(length) > kSize)
    return false;
  if (!controlPacket(0x00)) return false;
  uint32_t current = address;
  uint32_t left = static_cast<uint32_t>(length);
  while (left > 0) {
    const uint8_t* source = data + (current - address);
    uint32_t count;
    bool ok;
    if (left >= 0x8000 && current % 0x10000 == 0) {
      count = std::min<uint32_t>(left, 0x10000);
      ok = rewrite(current, 0x10000, current, source, count);
    } else if (left < 0x4000 || current % 0x8000 != 0) {
      count = std::min<uint32_t>(4096 - current % 4096, left);
      ok = rewrite(current - current % 4096, 0x1000, current, source, count);
    } else {
      count = std::min<uint32_t>(left, 0x8000);
      ok = rewrite(current, 0x8000, current, source, count);
    }
    if (!ok) return false;
    current += count;
    left -= count;
  }
  std::vector<uint8_t> check(static_cast<size_t>(length));
  const bool same = read(address, check.data(), length) && std::memcmp(check.data(), data, check.size()) == 0;
  return controlPacket(0x01) && same;
}

}  // namespace zqusb
