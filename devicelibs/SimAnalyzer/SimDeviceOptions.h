#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mso/MsoStream.h"

namespace simanalyzer {

// How one simulated analyzer is built.
struct SimDeviceOptions {
  int index = 0;  // path "sim:<index>"
  int32_t modelCode = 222;
  // Boot memory: 0 small EEPROM (information at 1024), 1 EEPROM with a
  // boot-identity header, 2 EEPROM with a start-up image, 3 no EEPROM and the
  // information in SPI flash.
  int memoryKind = 1;
  bool startsAsBootLoader = false;
  // The boot loader jumps into the started firmware before it answers the
  // start request, as real controllers may: the request fails on the wire
  // although the firmware runs.
  bool startRequestUnanswered = false;
  int speedCode = 4;  // 2 high speed, 4 super speed
  bool scrambledInfo = true;
  std::string identity;  // empty: "SIM<model>-<index>"
  int podMask = 0xF;     // I/O expanders that answer their presence probe
  // The identity text of the POD behind each expander ("" for a port
  // without a POD: its identification memory reads as erased).
  std::array<std::string, 4> pods = {"LA POD", "LA POD", "LA POD", "LA POD"};
  // Where the analyzer's log lines also go, one per line ("" for nowhere).
  std::string logFile;
  // A file of fault knobs (as ZQ_SIM_FAULTS) read again whenever it changes,
  // so that a test can unplug or silence an analyzer that is in use.
  std::string faultFile;
  // Mixed-signal models: the LA-mode stream, and when the engine reports
  // itself ready (status word 0 bit 14) after the host applied its
  // settings: 0 at the first engine control 1, 1 only at the second, 2
  // never.
  MsoStreamSettings msoStream;
  int msoEngine = 0;
};

}  // namespace simanalyzer
