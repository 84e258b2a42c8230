#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// One command in flight on a packet device: where its answer goes and how
// far it got. It leaves the in-flight list once the device has taken its
// DMA slot (acked) and its answer is complete or no longer wanted.
namespace zqpkt {

struct CommandRecord {
  std::vector<uint8_t> packet;
  std::mutex mutex;  // guards the caller's pointers and the capacity
  void* responseData = nullptr;
  size_t* responseSize = nullptr;
  uint32_t* status = nullptr;
  size_t capacity = 0;
  uint32_t serial = 0;
  uint8_t tag = 0;
  bool acked = false;
  bool done = false;
  bool detached = false;
};

}  // namespace zqpkt
