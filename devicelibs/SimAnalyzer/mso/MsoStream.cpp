#include "mso/MsoStream.h"

#include "zqplatform/ByteOrder.h"

namespace simanalyzer {

using zqplatform::put32;

uint32_t MsoStream::sampleWord(uint64_t index) {
  // Line 16 + k toggles every 2^(k + 4) samples.
  return static_cast<uint32_t>(index & 0xFFFF) | static_cast<uint32_t>((index >> 4) & 0xFFFF) << 16;
}

uint32_t MsoStream::triggerField(uint32_t at, uint32_t sub) {
  return ((static_cast<uint32_t>(-5) - at) & 0x1FFFu) | (sub & 7u) << 16;
}

std::vector<uint8_t> MsoStream::block(uint32_t index) const {
  std::vector<uint8_t> bytes(kBlockBytes, 0);
  const uint64_t first = uint64_t{index} * kPayloadWords;
  for (size_t i = 0; i < kPayloadWords; ++i) put32(&bytes[4 * i], sampleWord(first + i));
  uint32_t flags = 0, trigger = 0;
  if (settings_.blocks != 0 && index + 1 >= settings_.blocks) flags |= kFlagLast;
  if (settings_.triggerWord >= first && settings_.triggerWord < first + kPayloadWords) {
    flags |= kFlagTrigger;
    trigger = triggerField(static_cast<uint32_t>(settings_.triggerWord - first), settings_.triggerSub);
  }
  uint8_t* trailer = &bytes[kBlockBytes - kTrailerBytes];
  put32(trailer, index);
  put32(trailer + 4, static_cast<uint32_t>(kPayloadWords));
  put32(trailer + 8, flags);
  put32(trailer + 12, trigger);
  return bytes;
}

std::vector<uint8_t> MsoStream::stopBlock(uint32_t index) const {
  std::vector<uint8_t> bytes = block(index);
  put32(&bytes[kFlagsAt], kStopMarker);
  return bytes;
}

std::vector<uint8_t> MsoStream::drainPiece() {
  std::vector<uint8_t> bytes(kBlockBytes, 0);
  put32(&bytes[kFlagsAt], kStopMarker);
  return bytes;
}

std::vector<uint8_t> MsoStream::capture() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(settings_.blocks) * kBlockBytes);
  for (uint32_t i = 0; i < settings_.blocks; ++i) {
    const std::vector<uint8_t> b = block(i);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

std::vector<uint32_t> MsoStream::samples() const {
  std::vector<uint32_t> words(size_t(settings_.blocks) * kPayloadWords);
  for (size_t i = 0; i < words.size(); ++i) words[i] = sampleWord(i);
  return words;
}

}  // namespace simanalyzer
