#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"
#include "PsramLatencyTable.h"
#include "cResultList.h"

// The serial PSRAM decoder: turns CS, CLK, DQS1/DQS2 and 8 or 16 data lines
// into items: idle (range ends and CS edges), command, four address bytes
// (or mode-register placeholders), latency counts and data words. Item k
// lasts from its own time to the time of item k + 1; the word's top four
// bits are its type (0xF idle, 0xE command, 0xD..0xA address bytes, 0x7
// mode-register address, 0x2 latency, 0x1 placeholder, 0x9 and 0x8 data).
class ZcS_PSRAM {
 public:
  ZcS_PSRAM();
  virtual ~ZcS_PSRAM();
  ZcS_PSRAM(const ZcS_PSRAM&) = delete;
  ZcS_PSRAM& operator=(const ZcS_PSRAM&) = delete;

  // False when the host has no data, the range is empty or the run was
  // aborted.
  bool Decode(_PLUGINCFG* cfg, bool fromAnalysis);
  bool DecodeBus();
  bool BuildReport(_PLUGINCFG* cfg);

  cResultList32& Values() { return values_; }
  cResultList64& Times() { return times_; }
  const PsramLatencyTable& Latencies() const { return latencies_; }

 private:
  void Append(int64_t time, uint32_t word) {
    times_.Append(time);
    values_.Append(word);
  }

  cResultList32 values_;
  cResultList64 times_;
  void* reportHandle_ = nullptr;
  _PLUGINCFG* cfg_ = nullptr;
  PsramLatencyTable latencies_;
  int64_t start_ = 0;
  int64_t end_ = 0;
};
