#include "cPodPort.h"

#include <cstring>

#include "cPktDevBinding.h"

namespace {

std::string textOf(const uint8_t* bytes, size_t size) {
  size_t n = 0;
  while (n < size && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

}  // namespace

cPodPort::cPodPort(cPktDevBinding* binding, uint32_t deviceIndex, int port, uint32_t deviceWord)
    : binding_(binding), deviceIndex_(deviceIndex), port_(port), deviceWord_(deviceWord) {}

bool cPodPort::ReadMemory(size_t offset, uint8_t* buffer, int32_t length) {
  if (!binding_) return false;
  std::memset(buffer, 0, size_t(length));
  buffer[0] = static_cast<uint8_t>(offset);
  return binding_->RW_TCA(deviceIndex_, buffer, length, port_, kPodMemoryRegister, 0);
}

bool cPodPort::Refresh(bool* hasCalibration) {
  if (hasCalibration) *hasCalibration = false;
  identity_.clear();
  model_.clear();
  property_ = 0;
  uint8_t head[34];
  if (!ReadMemory(0, head, int32_t(sizeof head))) return false;
  // An empty identification memory reads as all ones.
  if (head[0] == 0xFF) return false;
  identity_ = textOf(head + kNameOffset, 16);
  model_ = textOf(head + kModelOffset, 16);
  property_ = head[kPropertyOffset];
  if (hasCalibration) *hasCalibration = (head[kFlagsOffset] & 1) != 0;
  return true;
}

bool cPodPort::ReadCalibration(uint8_t* block64) {
  return block64 && ReadMemory(kCalibrationOffset, block64, int32_t(kCalibrationSize));
}
