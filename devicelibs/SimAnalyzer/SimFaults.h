#pragma once

#include <array>
#include <atomic>
#include <cstdlib>
#include <string>

namespace simanalyzer {

// Fault knobs of one simulated analyzer. Tests flip them directly; the
// environment variable ZQ_SIM_FAULTS sets them at start, ZQ_SIM_FAULTS_FILE
// while the analyzers run (see SimConfig).
struct SimFaults {
  std::atomic<bool> unplugged{false};     // every transfer fails, the scan no longer lists it
  std::atomic<bool> stallBulkIn{false};   // bulk reads never complete (time out)
  std::atomic<bool> shortReads{false};    // bulk reads deliver half of what was asked
  std::atomic<bool> garbageReads{false};  // bulk reads deliver random bytes
  std::atomic<bool> failFpgaLoad{false};  // every FPGA image is refused
  // Live streams: each information record 12 bytes late; a pause of 1.5 s
  // every 5 s; a device buffer that fills within 5 s.
  std::atomic<bool> liveLateRecord{false};
  std::atomic<bool> liveStall{false};
  std::atomic<bool> liveBufferFull{false};
  // Deskew steps (78 ps each) the auto deskew firmware should find per
  // channel: "skew<channel>=<steps>", steps 0, -6, -11, 6, 11 (other values:
  // a channel the measurement cannot place).
  std::array<std::atomic<int>, 128> deskewSteps{};

  // Sets the knob of that name (unplug, stall, short, garbage, fpga-fail,
  // live-late, live-stall, live-full);
  // unknown names are ignored.
  void apply(const std::string& knob) {
    if (knob == "unplug")
      unplugged = true;
    else if (knob == "stall")
      stallBulkIn = true;
    else if (knob == "short")
      shortReads = true;
    else if (knob == "garbage")
      garbageReads = true;
    else if (knob == "fpga-fail")
      failFpgaLoad = true;
    else if (knob == "live-late")
      liveLateRecord = true;
    else if (knob == "live-stall")
      liveStall = true;
    else if (knob == "live-full")
      liveBufferFull = true;
    else if (knob.compare(0, 4, "skew") == 0 && knob.find('=') != std::string::npos) {
      const int channel = std::atoi(knob.c_str() + 4);
      if (channel >= 0 && channel < 128) deskewSteps[size_t(channel)] = std::atoi(knob.c_str() + knob.find('=') + 1);
    }
  }
};

}  // namespace simanalyzer
