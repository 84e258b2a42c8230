#include "la/cCaptureBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t roundUp(uint64_t value, uint64_t unit) {
  return unit > 1 ? (value + unit - 1) / unit * unit : value;
}
uint64_t roundDown(uint64_t value, uint64_t unit) { return unit > 1 ? value / unit * unit : value; }

}  // namespace

bool cCaptureBuffer::SetGranularity(int words) {
  if (words < 0 || words > 8192) return false;
  granularity_ = words == 0 ? 1u : static_cast<uint32_t>(words);
  return true;
}

uint64_t cCaptureBuffer::Prepare(void* buffer, uint64_t bytes, uint64_t sampleRate, bool minimalPreTrigger,
                                 int32_t percent) {
  if (!buffer || bytes < kMinimumBytes) return 0;
  const bool mso = family_ == 4 || family_ == 9;
  blockSize_ = mso ? 32768 : sampleRate > 9999 ? 51200 : 1024;
  // Only the pages a capture touches are ever backed by memory.
  raw_.reset(new uint8_t[size_t(kRawBlocks) * blockSize_]);
  rawBytes_.reset(new uint32_t[kRawBlocks]);
  writeIndex_ = 0;
  readIndex_ = 0;

  const uint64_t g = granularity_;
  if (mso) {
    const uint64_t payload = blockSize_ - kTrailerBytes;
    const uint64_t k = roundDown(bytes / payload, 4 * g);
    capacity_ = k * payload / 4;
  } else {
    capacity_ = bytes / 4;
  }
  // Whole records only, and never more than the caller's buffer holds.
  capacity_ = roundDown(capacity_, g);
  const uint64_t share = minimalPreTrigger ? 1 : percent >= 100 ? 50 : percent < 0 ? 0 : uint64_t(percent);
  preTriggerLimit_ = std::min(capacity_, roundUp(share * (capacity_ / 100), g));
  out_ = static_cast<uint32_t*>(buffer);
  write_ = 0;
  start_ = 0;
  kept_ = 0;
  triggerPosition_ = 0;
  triggerSub_ = 0;
  triggered_ = false;
  deviceComplete_ = false;
  stop_ = false;
  linear_ = false;
  state_ = kRunning;
  return capacity_ * 4;
}

void cCaptureBuffer::FreeRaw() {
  raw_.reset();
  rawBytes_.reset();
}

uint8_t* cCaptureBuffer::WritePointer() {
  return raw_ ? raw_.get() + size_t(writeIndex_.load()) * blockSize_ : nullptr;
}

bool cCaptureBuffer::Commit(uint32_t bytes) {
  if (bytes == 0 || !raw_) return false;
  const uint32_t next = (writeIndex_.load() + 1) % kRawBlocks;
  if (next == readIndex_.load()) {
    // The converter fell a whole ring behind: the capture ends here.
    if (kept_.load() > 0) stop_ = true;
    return false;
  }
  rawBytes_[writeIndex_.load()] = std::min(bytes, blockSize_);
  writeIndex_ = next;
  return true;
}

bool cCaptureBuffer::NextBlock(const uint8_t** data, uint32_t* bytes) {
  if (!HasBlocks() || !raw_) return false;
  const uint32_t at = readIndex_.load();
  *data = raw_.get() + size_t(at) * blockSize_;
  *bytes = rawBytes_[at];
  readIndex_ = (at + 1) % kRawBlocks;
  return true;
}

void cCaptureBuffer::Store(uint32_t word) {
  uint64_t at = write_.load();
  out_[at] = word;
  write_ = ++at == capacity_ ? 0 : at;
}

void cCaptureBuffer::Push(uint32_t word) {
  if (!out_ || capacity_ == 0) return;
  Store(word);
  Update();
}

void cCaptureBuffer::Append(const uint32_t* words, size_t n) {
  if (!out_ || capacity_ == 0) return;
  for (size_t i = 0; i < n; ++i) Store(words[i]);
  Update();
}

void cCaptureBuffer::AppendRaw(const uint32_t* words, size_t n) {
  if (!out_) return;
  linear_ = true;
  const uint64_t at = write_.load();
  const uint64_t room = capacity_ - std::min(at, capacity_);
  const size_t take = static_cast<size_t>(std::min<uint64_t>(n, room));
  std::memcpy(out_ + at, words, take * 4);
  write_ = at + take;
  kept_ = at + take;
}

void cCaptureBuffer::Update() {
  if (linear_) {
    if (triggered_) state_ = kTriggered;
    return;
  }
  const uint64_t write = write_.load(), start = start_.load();
  uint64_t count = write >= start ? write - start : capacity_ - start + write;
  if (count == 0 && kept_.load() > 0) count = capacity_;
  if (triggered_) {
    state_ = kTriggered;
  } else if (count > preTriggerLimit_) {
    start_ = write >= preTriggerLimit_ ? write - preTriggerLimit_ : capacity_ - (preTriggerLimit_ - write);
    count = preTriggerLimit_;
    state_ = kWindowFull;
  } else if (state_ != kWindowFull) {
    state_ = kFilling;
  }
  kept_ = count;
}

void cCaptureBuffer::MarkTrigger(uint32_t subPosition) {
  triggerPosition_ = write_.load();
  triggerSub_ = subPosition;
  triggered_ = true;
}

bool cCaptureBuffer::IsFull() const { return capacity_ < kept_.load() + blockSize_ / 4; }

void cCaptureBuffer::Finish() {
  if (kept_.load() > 0) stop_ = true;
}

uint64_t cCaptureBuffer::StartPosition() const {
  const uint64_t start = roundUp(start_.load(), granularity_);
  return start == capacity_ ? 0 : start;
}
