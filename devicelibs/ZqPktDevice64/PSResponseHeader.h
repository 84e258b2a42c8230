#pragma once

#include <cstdint>

// The 16 bytes that follow "PXRE" in the PS stream: which command (or the
// event serial) the body answers, the body length and the status.
namespace zqpkt {

struct PSResponseHeader {
  uint32_t cmdId = 0;
  uint32_t length = 0;
  uint32_t serial = 0;
  uint32_t status = 0;
};

}  // namespace zqpkt
