#include <chrono>
#include <cstring>

#include "DiagnosticLog.h"
#include "PacketFormat.h"
#include "UsbBackend.h"
#include "ZqUSBPktDevice.h"

// LA capture data of a packet device: staging, backpressure, the credit
// words of axis 0x81 and the caller's reads.
namespace zqpkt {
namespace {

UsbBackend& usb() { return UsbBackend::instance(); }

}  // namespace

void ZqUSBPktDevice::OnLaData(const uint8_t* data, size_t length) {
  if (length == 0) return;
  std::unique_lock<std::mutex> lock(laMutex_);
  while (length > 0 && !stop_) {
    if (filled_ > kSafetyThreshold)
      LogLine(
          "LA FC: Warning, we have exceeded the safety margin (filled=%zu cap=%zu safety=%zu, usb vm id: %d)",
          filled_, kStagingCapacity, kSafetyMargin, usbIndex());
    if (filled_ >= targetCapacity_) {
      LogLine("LA axis: backpressure (%s full at %zu/%zu bytes, chunk remaining %zu, usb vm id: %d)",
              readActive_ ? "caller" : "staging", filled_, targetCapacity_, length, usbIndex());
      laChanged_.wait(lock, [this] { return filled_ < targetCapacity_ || stop_; });
      if (stop_) return;
    }
    const size_t n = targetCapacity_ - filled_ < length ? targetCapacity_ - filled_ : length;
    std::memcpy(target_ + filled_, data, n);
    filled_ += n;
    data += n;
    length -= n;
    laChanged_.notify_all();
  }
}

void ZqUSBPktDevice::OnLaFlowControl(const uint8_t* data, size_t length) {
  if (length < 4) return;
  const uint32_t word = getLe32(data);
  const bool active = (word & 0x80000000u) != 0;
  const uint32_t credits = word & 0xFFFFFF;
  std::lock_guard<std::mutex> lock(flowControlMutex_);
  if (!active) {
    LogLine("LA FC: limit inactive, usb vm id: %d", usbIndex());
    SendLaFlowControl(kLimitSet, 0);
    zeroCreditCounter_ = 0;
    return;
  }
  if (credits != 0) {
    zeroCreditCounter_ = 0;
    return;
  }
  size_t filled;
  {
    std::lock_guard<std::mutex> la(laMutex_);
    filled = filled_;
  }
  if (filled >= kSafetyThreshold) {
    zeroCreditCounter_ = 0;
    return;
  }
  LogLine("LA FC: limit active but credits are 0, usb vm id: %d", usbIndex());
  if (zeroCreditCounter_ < 4) {
    ++zeroCreditCounter_;
    return;
  }
  std::lock_guard<std::mutex> la(laMutex_);
  const size_t room = filled_ < kSafetyThreshold ? kSafetyThreshold - filled_ : 0;
  SendLaFlowControl(kLimitSet, static_cast<uint32_t>(room / 4));
  zeroCreditCounter_ = -1000;
  LogLine("LA FC: set limit to %zu bytes, usb vm id: %d", room, usbIndex());
}

bool ZqUSBPktDevice::SendLaFlowControl(uint32_t opcode, uint32_t value) {
  if (!usb().loaded()) return false;
  if (opcode == kLimitSet)
    LogLine("LA FC: LIMIT_SET(%08X), usb vm id: %d", value, usbIndex());
  else if (opcode == kLimitAdd)
    LogLine("LA FC: LIMIT_ADD(%08X), usb vm id: %d", value, usbIndex());
  else
    LogLine("LA FC: unknown opcode: %02X, usb vm id: %d", opcode, usbIndex());
  uint8_t word[4];
  putLe32(word, opcode << 24 | (value & 0xFFFFFF));
  std::lock_guard<std::mutex> lock(writeMutex_);
  return SendAxisPacket(kAxisLaFlowControl, 0, word, sizeof(word));
}

// Credit goes back in whole words; the bytes of a read that end inside a
// word are carried to the next read, so that reads of odd lengths do not
// wear the device's credit down.
uint32_t ZqUSBPktDevice::creditWords(size_t bytes) {
  const size_t total = bytes + creditCarry_;
  creditCarry_ = total % 4;
  return static_cast<uint32_t>(total / 4);
}

bool ZqUSBPktDevice::ReadData(void* buffer, size_t* length) {
  if (!length) return false;
  if (!usb().loaded() || !buffer || *length == 0) {
    *length = 0;
    return false;
  }
  std::unique_lock<std::mutex> lock(laMutex_);
  if (readActive_) {
    LogLine("LA Read: rejected, read already active, usb vm id: %d", usbIndex());
    *length = 0;
    return false;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  const size_t want = *length;
  const size_t staged = filled_;
  const size_t take = want < staged ? want : staged;
  const int32_t timeoutMs = laReadTimeoutMs_;
  LogLine("LA Read: start capacity=%zu staged=%zu timeout_ms=%d usb vm id: %d", want, staged, timeoutMs,
          usbIndex());
  std::memcpy(out, staging_.data(), take);
  const size_t left = staged - take;
  size_t result;
  if (take == want) {
    std::memmove(staging_.data(), staging_.data() + take, left);
    target_ = staging_.data();
    filled_ = left;
    targetCapacity_ = kStagingCapacity;
    laChanged_.notify_all();
    SendLaFlowControl(kLimitAdd, creditWords(take));
    LogLine("LA Read: complete from backlog only, bytes_read=%zu staging_left=%zu usb vm id: %d", take, left,
            usbIndex());
    result = take;
  } else {
    readActive_ = true;
    target_ = out;
    filled_ = take;
    targetCapacity_ = want;
    laChanged_.notify_all();
    LogLine("LA Read: repointed producer to caller, drained=%zu need=%zu more usb vm id: %d", take,
            want - take, usbIndex());
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const bool complete = laChanged_.wait_until(lock, deadline, [&] { return filled_ >= want || stop_; });
    const bool stopping = stop_ && filled_ < want;
    result = filled_;
    resetLaTarget();
    laChanged_.notify_all();
    SendLaFlowControl(kLimitAdd, creditWords(result));
    LogLine("LA Read: complete bytes_read=%zu/%zu%s%s staging_left=%zu usb vm id: %d", result, want,
            complete ? "" : " (timeout)", stopping ? " (read thread stopping)" : "", static_cast<size_t>(0),
            usbIndex());
  }
  *length = result;
  return result != 0;
}

void ZqUSBPktDevice::ClearLeakData() {
  constexpr size_t kDrainBuffer = 1048576;
  std::vector<uint8_t> buffer(kDrainBuffer);
  size_t total = 0;
  size_t got = 0;
  for (;;) {
    got = kDrainBuffer;
    if (!ReadData(buffer.data(), &got)) got = 0;
    total += got;
    if (got < kDrainBuffer) break;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(got == 0 ? 20 : 10));
  LogLine("ClearLeakData: drained %zu LA bytes, usb vm id: %d", total, usbIndex());
}

}  // namespace zqpkt
