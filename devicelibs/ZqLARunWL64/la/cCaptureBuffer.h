#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>
#include <memory>

// The capture buffer of one device: a ring of raw blocks between the
// reader thread (producer) and the pre-processing thread (consumer), and
// the caller's buffer of 32-bit sample words that the pre-processor fills
// as a ring, keeping the pre-trigger window and stopping once the words
// after the trigger fill the rest.
class cCaptureBuffer {
 public:
  static constexpr int kRawBlocks = 10240;
  static constexpr uint64_t kMinimumBytes = 0x400000;
  static constexpr uint32_t kTrailerBytes = 16;

  enum State : int32_t {
    kRunning = 0,
    kFilling = 1,
    kWindowFull = 2,
    kTriggered = 3,
    kEnded = 4,
    kComplete = 5
  };

  explicit cCaptureBuffer(int family) : family_(family) {}

  // Capacity in bytes; 0 (nothing prepared) below 4 MiB.
  uint64_t Prepare(void* buffer, uint64_t bytes, uint64_t sampleRate, bool minimalPreTrigger,
                   int32_t percent);
  bool SetGranularity(int words);
  uint32_t BlockSize() const { return blockSize_; }
  void FreeRaw();

  // Raw-block ring.
  uint8_t* WritePointer();
  bool Commit(uint32_t bytes);
  bool HasBlocks() const { return readIndex_.load() != writeIndex_.load(); }
  bool NextBlock(const uint8_t** data, uint32_t* bytes);
  QWaitCondition& DataReady() { return dataReady_; }

  // Output ring.
  void Push(uint32_t word);
  void Append(const uint32_t* words, size_t n);
  void AppendRaw(const uint32_t* words, size_t n);
  void Update();
  void MarkTrigger(uint32_t subPosition);
  bool IsDone() const { return Stopped() || IsFull(); }
  // Less than one raw block of room left after the kept words.
  bool IsFull() const;
  bool Stopped() const { return stop_.load(); }
  void Finish();

  bool Triggered() const { return triggered_.load(); }
  void SetTriggered() { triggered_ = true; }
  bool DeviceComplete() const { return deviceComplete_.load(); }
  void SetDeviceComplete() { deviceComplete_ = true; }
  std::atomic<bool>& PreprocessorRunning() { return preprocessorRunning_; }
  int32_t GetState() const { return state_.load(); }
  void SetState(int32_t state) { state_ = state; }
  uint64_t KeptBytes() const { return kept_.load() * 4; }
  uint64_t WritePosition() const { return write_.load(); }
  uint64_t TriggerPosition() const { return triggerPosition_.load(); }
  uint32_t TriggerSubPosition() const { return triggerSub_.load(); }
  // The oldest kept word, rounded up to the record granularity.
  uint64_t StartPosition() const;
  uint64_t CapacityWords() const { return capacity_; }

 private:
  void Store(uint32_t word);

  int family_;
  uint32_t granularity_ = 1;
  uint32_t blockSize_ = 1024;
  std::unique_ptr<uint8_t[]> raw_;
  std::unique_ptr<uint32_t[]> rawBytes_;
  std::atomic<uint32_t> writeIndex_{0}, readIndex_{0};
  QWaitCondition dataReady_;

  uint32_t* out_ = nullptr;
  uint64_t capacity_ = 0;
  uint64_t preTriggerLimit_ = 0;
  std::atomic<uint64_t> write_{0}, start_{0}, kept_{0};
  std::atomic<uint64_t> triggerPosition_{0};
  std::atomic<uint32_t> triggerSub_{0};
  std::atomic<bool> triggered_{false}, deviceComplete_{false}, stop_{false}, preprocessorRunning_{false};
  std::atomic<int32_t> state_{kEnded};
  // Plain words fill the buffer once from its start; no window applies.
  std::atomic<bool> linear_{false};
};
