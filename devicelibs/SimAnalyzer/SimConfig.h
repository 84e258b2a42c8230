#pragma once

#include <string>
#include <vector>

#include "SimDeviceOptions.h"

// The simulated analyzers a process sees, from its environment:
//   ZQ_SIMULATED_ANALYZERS  number of analyzers (unset or 0: none)
//   ZQ_SIM_MODEL            model code of every analyzer (default 222), or
//                           comma-separated codes, one per analyzer (the
//                           last one for the rest)
//   ZQ_SIM_MEMORY           boot memory kind 0..3 (default 1)
//   ZQ_SIM_BOOTLOADER       how many of them (the first ones) start as the
//                           USB controller's boot loader (default 0)
//   ZQ_SIM_FAULTS           comma-separated knobs, each optionally "@<index>"
//                           (otherwise for all): unplug, stall, short,
//                           garbage, fpga-fail
//   ZQ_SIM_FAULTS_FILE      a file of such knobs, read again whenever it
//                           changes (knobs are only ever set)
//   ZQ_SIM_PODS             comma-separated identity texts of the PODs on
//                           expanders 0 to 3 ("" or "-": no POD; default four
//                           "LA POD")
//   ZQ_SIM_LOG              file to which every analyzer appends its log
//                           lines (prefixed with its path), so that a test
//                           can read what the device took
//   ZQ_SIM_BLOCK_LOG        a folder; every block an analyzer's data pipe
//                           takes is appended to sim<index>.blocks there
//                           (mixed-signal models also keep their register
//                           file, settings record and the stream they sent
//                           there: .registers, .settings, .stream)
//   ZQ_SIM_MSO_BLOCKS       blocks of a mixed-signal model's LA-mode
//                           capture (default 24; 0: until stopped)
//   ZQ_SIM_MSO_ENGINE       "late": the engine reports ready only after the
//                           second engine control 1; "never": not at all
namespace simanalyzer {

struct SimFaultSetting {
  std::string knob;
  int index = -1;  // -1: every analyzer
};

struct SimConfig {
  std::vector<SimDeviceOptions> devices;
  std::vector<SimFaultSetting> faults;

  static int requestedCount();  // ZQ_SIMULATED_ANALYZERS, 0 when unset or invalid
  static SimConfig fromEnvironment();
  static std::vector<SimFaultSetting> parseFaults(const std::string& text);
  // POD names and presence mask of ZQ_SIM_PODS.
  static void parsePods(const std::string& text, SimDeviceOptions* options);
  // The codes of ZQ_SIM_MODEL; {222} when unset or not a list of codes.
  static std::vector<int> parseModels(const char* text);
};

}  // namespace simanalyzer
