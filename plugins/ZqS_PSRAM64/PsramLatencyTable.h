#pragma once

#include <cstdint>
#include <string>

// The latency of each serial PSRAM command, in clocks between the address
// and the data phase, as the user keeps it in "S_PSRAM_Params.csv" in the
// host's working folder: "[CMD]" lines name command codes, "[Latency]" lines
// give their latencies. A command without an entry has latency 9999.
class PsramLatencyTable {
 public:
  static constexpr int kEntries = 256;
  static constexpr int32_t kNoLatency = 9999;

  PsramLatencyTable() { Reset(); }
  void Reset();
  // Reads the file's text; false at the first refused line, with the pairs
  // read before it kept. A line that would move past the last entry ends the
  // reading the same way.
  bool Parse(const std::string& text);
  // The latency of the last entry that names code.
  int32_t Latency(int32_t code) const;

  struct Entry {
    int32_t code;
    int32_t latency;
  };
  const Entry& At(int index) const { return entries_[index]; }

 private:
  Entry entries_[kEntries];
};

// The parameter file in the working folder the host named (else the current
// folder).
std::string PsramParamsPath();
// Reads the parameter file into table; false when it cannot be opened or a
// line is refused.
bool ReadPsramParams(PsramLatencyTable& table);
// Writes the default file when there is none; an existing file is never
// touched. False when a missing file could not be written.
bool WritePsramParamsDefault();
extern const char* const kPsramParamsDefault;
