#include "DmaStateReader.h"

#include "DiagnosticLog.h"
#include "PacketFormat.h"

namespace zqpkt {

void DmaStateReader::reset() {
  startOver();
  partialBytes_ = 0;
  std::lock_guard<std::mutex> lock(stateMutex_);
  current_ = DMAState();
}

void DmaStateReader::feed(const uint8_t* data, size_t length) {
  // A word split between two pieces is completed from the next piece
  // rather than lost.
  size_t position = 0;
  while (partialBytes_ > 0 && partialBytes_ < 4 && position < length)
    partial_[partialBytes_++] = data[position++];
  if (partialBytes_ == 4) {
    takeWord(getBe32(partial_));
    partialBytes_ = 0;
  }
  for (; length - position >= 4; position += 4) takeWord(getBe32(data + position));
  while (position < length) partial_[partialBytes_++] = data[position++];
}

void DmaStateReader::takeWord(uint32_t word) {
  if (count_ >= kMaxWords) {
    LogLine("DMA: message exceeds max words (%zu), resync", kMaxWords);
    startOver();
  }
  words_[count_++] = word;
  if (count_ == 1) {
    if (word != kDmaStateMagic) {
      LogLine("DMA: Invalid header: %08X", word);
      startOver();
    }
    return;
  }
  if (count_ == 2) {
    const size_t slots = static_cast<size_t>(DMAState::slotCount(static_cast<uint8_t>(word >> 24)));
    expected_ = 2 + (slots * 2 + 31) / 32;
    if (expected_ > kMaxWords) {
      LogLine("DMA: slot word count exceeds max (%zu), resync", kMaxWords);
      startOver();
      return;
    }
  }
  if (expected_ != 0 && count_ == expected_) {
    decode();
    startOver();
  }
}

void DmaStateReader::decode() {
  DMAState next;
  const uint32_t word = words_[1];
  const char letter = static_cast<char>(word & 0xFF);
  next.state = letter == 'K' || letter == 'B' || letter == 'F' ? letter : 'E';
  next.size = static_cast<uint8_t>(word >> 24);
  next.nxt = static_cast<uint8_t>(word >> 16);
  next.nak = static_cast<uint8_t>(word >> 8);
  // Slots come four to a byte, lowest bits first, in the order the bytes
  // arrived (byte 8 of the message onwards).
  for (int k = 0; k < next.slotCount(); ++k) {
    const size_t byteIndex = static_cast<size_t>(k / 4);
    const uint32_t slotWord = words_[2 + byteIndex / 4];
    const uint8_t byte = static_cast<uint8_t>(slotWord >> (24 - 8 * (byteIndex % 4)));
    next.slots[k] = static_cast<uint8_t>((byte >> (2 * (k % 4))) & 3);
  }
  DMAState previous;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    previous = current_;
    if (next.sameAs(previous)) return;
    current_ = next;
  }
  LogLine("DMA State Changed: %s", next.format().c_str());
  if (listener_) listener_(previous, next);
}

}  // namespace zqpkt
