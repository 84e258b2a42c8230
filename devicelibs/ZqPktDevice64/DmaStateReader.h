#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "DMAState.h"

// Assembles the DMA-state messages of axis 0x8F (big-endian words: magic,
// size/NXT/NAK/letter, then 2-bit slot statuses) across packets and pieces,
// keeps the decoded state and tells its listener when it changes. The
// current state is replaced under the lock the owner gives, so that other
// threads can copy it under that lock.
namespace zqpkt {

class DmaStateReader {
 public:
  static constexpr size_t kMaxWords = 18;
  using Listener = std::function<void(const DMAState& previous, const DMAState& current)>;

  explicit DmaStateReader(std::mutex& stateMutex) : stateMutex_(stateMutex) {}

  void setListener(Listener listener) { listener_ = std::move(listener); }
  void feed(const uint8_t* data, size_t length);
  void reset();
  // Only under the state mutex.
  const DMAState& current() const { return current_; }

 private:
  void startOver() { count_ = expected_ = 0; }
  void takeWord(uint32_t word);
  void decode();

  std::mutex& stateMutex_;
  uint32_t words_[kMaxWords] = {};
  size_t count_ = 0;
  size_t expected_ = 0;
  uint8_t partial_[4] = {};
  size_t partialBytes_ = 0;
  DMAState current_;
  Listener listener_;
};

}  // namespace zqpkt
