#include "la/cPreProcThread.h"

#include "la/cCaptureBuffer.h"

namespace {

constexpr uint32_t kRecordBit = 0x80000000u;
constexpr uint32_t kTimeStampBits = 0xC0000000u;
constexpr uint32_t kDurationMask = 0x1FFFFFFFu;
constexpr uint32_t kSumLimit = 0x20000000u;
constexpr uint32_t kRecordTrigger = 1u << 28;
constexpr uint32_t kTransitionTrigger = 1u << 30;

bool isTimeStamp(uint32_t w) { return (w & kTimeStampBits) == kTimeStampBits; }
bool isRecord(uint32_t w) { return (w & kTimeStampBits) == kRecordBit; }
uint32_t recordValue(uint32_t w) { return w & 0xFFFFu; }
uint32_t recordDuration(uint32_t w) { return (w >> 16) & 0xFFFu; }

}  // namespace

void cPreProcThread::run() {
  // MSO LA mode and 16-bit time stamps stop at once when the capture stops;
  // the others first convert what is already pending.
  const bool stopAtOnce = format_ == Format::MsoLaMode || format_ == Format::TimeStamp16;
  while (!ended_ && !buffer_.IsFull()) {
    const bool ending = !captureRunning_.load() || buffer_.Stopped();
    // A capture that ends with blocks pending keeps them, except in the two
    // formats that stop at once.
    if (ending && (stopAtOnce || !buffer_.HasBlocks())) break;
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
    if (!buffer_.NextBlock(&data, &bytes)) {
      QThread::usleep(200);
      continue;
    }
    ConvertBlock(reinterpret_cast<const uint32_t*>(data), bytes / 4);
  }
  buffer_.PreprocessorRunning() = false;
}

void cPreProcThread::ConvertBlock(const uint32_t* words, size_t n) {
  switch (format_) {
    case Format::Plain:
      Plain(words, n);
      break;
    case Format::TransitionMode:
      TransitionMode(words, n);
      break;
    case Format::MsoLaMode:
      ended_ = !MsoLaMode(words, n) || ended_;
      break;
    case Format::TimeStamp16:
      TimeStamp16(words, n);
      break;
    case Format::TimeStampOthers:
      TimeStampOthers(words, n);
      break;
  }
}

void cPreProcThread::Plain(const uint32_t* words, size_t n) { buffer_.AppendRaw(words, n); }

void cPreProcThread::TransitionMode(const uint32_t* words, size_t n) {
  for (size_t i = 0; i < n && !buffer_.IsDone(); ++i) {
    if (!buffer_.Triggered() && (words[i] & kTransitionTrigger)) buffer_.MarkTrigger(0);
    buffer_.Push(words[i]);
  }
}

// False once the trailer says the capture ended.
bool cPreProcThread::MsoLaMode(const uint32_t* words, size_t n) {
  if (n < 4) return true;
  const size_t payload = n - 4;
  const uint32_t flags = words[n - 2];
  const uint32_t trailer = words[n - 1];
  if (flags & 1u) {
    buffer_.Append(words, payload);
    buffer_.Finish();
    return false;
  }
  if (!buffer_.Triggered() && (flags & 2u)) {
    // The trigger's word index counts back from the trailer.
    const uint32_t t = trailer & 0x1FFFu;
    const size_t at = static_cast<size_t>((static_cast<int64_t>(-5) - t) & 8191);
    const uint32_t sub = (trailer >> 16) & 7u;
    for (size_t i = 0; i < payload; ++i) {
      if (i == at) buffer_.MarkTrigger(sub);
      buffer_.Push(words[i]);
    }
    return true;
  }
  buffer_.Append(words, payload);
  return true;
}

void cPreProcThread::FlushSum(uint32_t& sum) {
  if (sum != 0) buffer_.Push(kTimeStampBits | sum);
  sum = 0;
}

void cPreProcThread::TimeStampOthers(const uint32_t* words, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n && !buffer_.IsDone(); ++i) {
    const uint32_t w = words[i];
    if (isTimeStamp(w)) {
      const uint32_t d = w & kDurationMask;
      if (sum + d >= kSumLimit) {
        FlushSum(sum);
        sum = d;
      } else {
        sum += d;
      }
    } else if (isRecord(w)) {
      FlushSum(sum);
      if ((w & kRecordTrigger) && !buffer_.Triggered()) buffer_.MarkTrigger(0);
      buffer_.Push(w);
    }
  }
  FlushSum(sum);
}

void cPreProcThread::TimeStamp16(const uint32_t* words, size_t n) {
  size_t i = 0;
  while (i < n && !(words[i] & kRecordBit)) ++i;  // filler before the first record
  uint32_t sum = 0;
  for (; i < n && !buffer_.IsDone() && captureRunning_.load(); ++i) {
    const uint32_t w = words[i];
    if (isTimeStamp(w)) {
      FlushSum(sum);
      buffer_.Push(w);
    } else if (isRecord(w)) {
      const uint32_t value = recordValue(w);
      const uint32_t duration = recordDuration(w);
      if (!firstRecord_ && haveValue_ && value == lastValue_) {
        // A repeat: only its duration counts.
        if ((w & kRecordTrigger) && !buffer_.Triggered()) {
          buffer_.MarkTrigger(0);
          buffer_.Push(kTimeStampBits | ((sum + duration) & kDurationMask));
          sum = 0;
        } else if (sum + duration >= kSumLimit) {
          FlushSum(sum);
          sum = duration;
        } else {
          sum += duration;
        }
        continue;
      }
      uint32_t record = w;
      if (firstRecord_)
        record &= ~(0xFFFu << 16);
      else
        FlushSum(sum);
      firstRecord_ = false;
      if ((w & kRecordTrigger) && !buffer_.Triggered()) buffer_.MarkTrigger(0);
      lastValue_ = value;
      haveValue_ = true;
      buffer_.Push(record);
    }
  }
  FlushSum(sum);
}
