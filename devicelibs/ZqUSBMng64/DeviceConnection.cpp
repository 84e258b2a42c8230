#include "DeviceConnection.h"

#include <algorithm>
#include <vector>

#include "zqplatform/Sleep.h"

namespace zqusb {

DeviceConnection::DeviceConnection(CCyFX3Device& device) : device_(device) {
  if (device_.isSuperSpeed()) {
    chunkSize_ = 0x400000;
    const int limit = device_.maxTransferSize();
    if (limit > 0 && limit < chunkSize_) chunkSize_ = limit;
  }
}

bool DeviceConnection::Read(uint8_t* buffer, int32_t* length) {
  if (!length) return false;
  const int64_t requested = *length;
  *length = 0;
  if (!buffer || requested < 0) return false;
  std::lock_guard<std::recursive_mutex> lock(device_.transferLock());
  const int64_t transfers = (requested + chunkSize_ - 1) / chunkSize_;
  int64_t remaining = requested;
  bool allSucceeded = true;
  for (int64_t i = 0; i < transfers; ++i) {
    int count = static_cast<int>(std::min<int64_t>(remaining, chunkSize_));
    if (!device_.bulkIn(buffer + *length, &count)) {
      allSucceeded = false;
      break;
    }
    *length += count;
    remaining -= count;
  }
  return allSucceeded || *length > 0;
}

bool DeviceConnection::Write(const uint8_t* buffer, int32_t length) {
  if (!buffer || length < 0) return false;
  int64_t position = 0;
  while (position < length) {
    int count = static_cast<int>(std::min<int64_t>(length - position, chunkSize_));
    if (!device_.bulkOut(buffer + position, &count) || count <= 0) return false;
    position += count;
  }
  return true;
}

bool DeviceConnection::Command(int32_t command, int32_t value) {
  uint8_t block[32] = {};
  const uint32_t words[3] = {kCommandMagic, static_cast<uint32_t>(command), static_cast<uint32_t>(value)};
  for (int w = 0; w < 3; ++w)
    for (int b = 0; b < 4; ++b) block[4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
  return Write(block, sizeof(block));
}

void DeviceConnection::Drain(bool longMode) {
  constexpr int kBufferSize = 20480;
  std::vector<uint8_t> buffer(kBufferSize);
  const uint64_t start = zqplatform::monotonicMs();
  for (int reads = 1;; ++reads) {
    int count = kBufferSize;
    if (!device_.bulkIn(buffer.data(), &count, true) || count <= 0) return;
    if (longMode) {
      if (zqplatform::monotonicMs() - start > 500 || reads >= 4096) return;
    } else if (count != kBufferSize || reads >= 10) {
      return;
    }
  }
}

bool DeviceConnection::ControlIn(uint8_t request, uint16_t value, uint16_t index, uint8_t* buffer,
                                 int32_t* length) {
  std::lock_guard<std::recursive_mutex> lock(device_.transferLock());
  int count = length ? *length : 0;
  const bool ok = device_.controlTransfer(true, request, value, index, buffer, &count);
  if (length) *length = count;
  return ok;
}

bool DeviceConnection::ControlOut(uint8_t request, uint16_t value, uint16_t index, uint8_t* buffer,
                                  int32_t length) {
  std::lock_guard<std::recursive_mutex> lock(device_.transferLock());
  int count = length;
  return device_.controlTransfer(false, request, value, index, buffer, &count);
}

void DeviceConnection::SetTimeout(int32_t milliseconds) {
  device_.setBulkInTimeout(milliseconds < 0 ? 0 : static_cast<uint32_t>(milliseconds));
}

}  // namespace zqusb
