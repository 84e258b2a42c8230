#pragma once

#include <cstdint>
#include <vector>

namespace zqpkt {

// One event a device reported on its own initiative.
struct EventRecord {
  uint32_t topics[3] = {0, 0, 0};
  std::vector<uint8_t> payload;
};

}  // namespace zqpkt
