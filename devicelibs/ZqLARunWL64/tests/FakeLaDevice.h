#pragma once

#include <QMutex>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "la/LaDevicePort.h"

// A scripted analyzer behind the LA device port. Its data is a stream of
// little-endian 32-bit counter words, handed out in reads of up to 64 KiB
// until `budget` bytes are gone; an information request (a control word
// with flag 2) queues 100 further data bytes and then a 1024-byte
// information block, so the block arrives misaligned inside the stream.
class FakeLaDevice : public LaDevicePort {
 public:
  static constexpr uint32_t kMarker = 0x96946217;
  static constexpr int32_t kChunk = 0x10000;

  QMutex& DeviceLock() override { return lock_; }
  int Family() const override { return family; }
  bool LaModeFirmware() override { return msoChunks > 0; }
  bool DdrMode() const override { return false; }
  uint16_t ControlFlags() const override { return flags_; }
  void SetControlFlags(uint16_t flags) override { flags_ = flags; }
  bool SendControl(int type) override {
    std::lock_guard<std::mutex> guard(mutex_);
    controls.push_back({type, flags_});
    if (type == kRunControl && (flags_ & kFlagRequest) && answersInfo) {
      generate(100);
      std::vector<uint8_t> block(1024, 0);
      put32(&block[0], kMarker);
      put32(&block[48], 2);  // write position = read position, bit 1: drained
      queue_.insert(queue_.end(), block.begin(), block.end());
      ++infoBlocks;
    }
    if (type == kRunControl && (flags_ & kFlagDrain)) draining_ = true;
    return true;
  }
  int32_t ReadBlock(void* buffer, int32_t bytes) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (queue_.empty() && !draining_) generate(kChunk);
    const size_t n = std::min<size_t>(static_cast<size_t>(bytes), queue_.size());
    std::copy(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n), static_cast<uint8_t*>(buffer));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int32_t>(n);
  }
  void SetWaitTimeOut(uint32_t) override {}
  void ClearLeakData() override {}
  bool HasDevice() const override { return true; }
  uint32_t CurrentFirmware() const override { return 300; }
  uint32_t ModelCode() const override { return 222; }
  uint32_t ModelNumber() const override { return 256; }
  uint64_t SampleRate() const override { return 100000000; }

  // MSO LA mode: msoChunks reads of `bytes`, each ending with its trailer;
  // the last one's flags carry bit 2 (the device ended the logging).
  bool MsoStartStream() override { return ++msoStarts > 0; }
  bool MsoStopStream() override { return ++msoStops > 0; }
  int32_t MsoRead(void* buffer, int32_t bytes) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (msoRead_ >= msoChunks) return 0;
    auto* p = static_cast<uint8_t*>(buffer);
    for (int32_t i = 0; i < bytes; ++i) p[i] = streamByte(next_++);
    const bool last = ++msoRead_ == msoChunks;
    put32(p + bytes - 8, last ? 4 : 0);
    put32(p + bytes - 4, static_cast<uint32_t>(msoRead_));  // blocks in device memory
    return bytes;
  }

  // The data byte at stream position i.
  static uint8_t streamByte(uint64_t i) { return static_cast<uint8_t>((i / 4) >> (8 * (i % 4))); }
  uint64_t generated() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return next_;
  }

  int family = 1;
  bool answersInfo = true;
  uint64_t budget = ~0ull;
  int infoBlocks = 0;
  int msoChunks = 0;
  int msoStarts = 0, msoStops = 0;
  struct Control {
    int type;
    uint16_t flags;
  };
  std::vector<Control> controls;

 private:
  static void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void generate(uint64_t n) {
    for (uint64_t i = 0; i < n && next_ < budget; ++i) queue_.push_back(streamByte(next_++));
  }

  QMutex lock_;
  mutable std::mutex mutex_;
  uint16_t flags_ = 0;
  std::deque<uint8_t> queue_;
  uint64_t next_ = 0;
  bool draining_ = false;
  int msoRead_ = 0;
};
