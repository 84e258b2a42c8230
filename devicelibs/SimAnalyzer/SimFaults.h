#pragma once

#include <atomic>

namespace simanalyzer {

// Fault knobs of one simulated analyzer. Tests flip them directly; the
// environment variable ZQ_SIM_FAULTS sets them at start (see SimConfig).
struct SimFaults {
  std::atomic<bool> unplugged{false};     // every transfer fails, the scan no longer lists it
  std::atomic<bool> stallBulkIn{false};   // bulk reads never complete (time out)
  std::atomic<bool> shortReads{false};    // bulk reads deliver half of what was asked
  std::atomic<bool> garbageReads{false};  // bulk reads deliver random bytes
  std::atomic<bool> failFpgaLoad{false};  // every FPGA image is refused
};

}  // namespace simanalyzer
