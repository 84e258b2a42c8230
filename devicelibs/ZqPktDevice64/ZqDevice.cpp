#include "ZqDevice.h"

#include <chrono>
#include <cstring>

#include "DiagnosticLog.h"

namespace zqpkt {

int32_t ZqDevice::SendPktCmd(uint32_t, const void*, size_t, uint32_t*, void*, size_t*, int32_t) { return -1; }

bool ZqDevice::IsPktResponsePending(int32_t) { return false; }

int32_t ZqDevice::WaitForPktResponse(const int32_t* serials, size_t count, int32_t) {
  return serials && count ? serials[0] : 0;
}

bool ZqDevice::CancelPktResponse(int32_t) { return true; }

void ZqDevice::EnqueueEvent(const EventRecord& event) {
  LogLine("Event enqueued: topic: [%u, %u, %u], payload_len: %zu", event.topics[0], event.topics[1],
          event.topics[2], event.payload.size());
  std::lock_guard<std::mutex> lock(eventMutex_);
  if (events_.size() >= kMaxQueuedEvents) {
    LogLine("Event queue full (%zu events): the oldest is dropped", events_.size());
    events_.pop_front();
  }
  events_.push_back(event);
  eventReady_.notify_one();
}

void ZqDevice::ClearEvents() {
  std::lock_guard<std::mutex> lock(eventMutex_);
  events_.clear();
  ++clearGeneration_;
  eventReady_.notify_all();
}

int32_t ZqDevice::DequeueEvent(uint32_t topics[3], void* payload, uint32_t* payloadLength,
                               int32_t timeoutMs) {
  if (!topics || !payload || !payloadLength) return -1;
  std::unique_lock<std::mutex> lock(eventMutex_);
  if (timeoutMs > 0) {
    const uint64_t generation = clearGeneration_;
    eventReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return !events_.empty() || clearGeneration_ != generation; });
  }
  if (events_.empty()) return 0;
  const EventRecord& front = events_.front();
  if (front.payload.size() > *payloadLength) return -1;
  std::memcpy(topics, front.topics, sizeof(front.topics));
  if (!front.payload.empty()) std::memcpy(payload, front.payload.data(), front.payload.size());
  *payloadLength = static_cast<uint32_t>(front.payload.size());
  events_.pop_front();
  return 1;
}

}  // namespace zqpkt
