#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zqpx {

// One command of the packet command channel in flight, with the buffer the
// packet library writes its answer into. The first 20 bytes stay free for
// the answer header, which is filled when the answer is taken.
struct PendingPktResponse {
  static constexpr size_t kHeaderBytes = 20;
  static constexpr size_t kAnswerCapacity = 256000;

  explicit PendingPktResponse(uint32_t id) : commandId(id), buffer(kHeaderBytes + kAnswerCapacity, 0) {}

  uint32_t commandId;
  uint32_t status = 0;
  size_t answerLength = kAnswerCapacity;  // capacity when sent, bytes received afterwards
  std::vector<uint8_t> buffer;
};

}  // namespace zqpx
