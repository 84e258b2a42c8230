#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"
#include "cResultList.h"
#include "paBuildReport.h"

class cRptWriter;

// The I2C decoder: turns the SCL and SDA channels of a capture into items
// (START, addresses, R/W, ACK/NACK, data bytes, STOP, idle) or, in timing
// mode, into one duration item per over-long SCL low phase, and writes the
// decode report from those items.
//
// Item k lasts from its own time to the time of item k + 1; every run ends
// with an idle item at the end of the range. An item word holds the type in
// bits 28-31 (i2c::ItemType) and the type's value in the low bits; data
// bytes carry their index in the frame in bits 8-27.
class ZcI2C : public paBuildReport {
 public:
  ZcI2C();
  ~ZcI2C() override;

  // Live decoding: both lists forward to the host's lists (time list 0,
  // value list 1).
  void RouteLists(PluginCallbackTable* table);

  // False (lists untouched) when the host says there is nothing to decode.
  bool Decode(_PLUGINCFG* cfg, bool fromAnalysis);
  int DecodeBus(_PLUGINCFG* cfg);
  bool BuildReport(_PLUGINCFG* cfg);

  cResultList32& Values() { return values_; }
  cResultList64& Times() { return times_; }

 private:
  void WriteProtocolReport(cRptWriter& writer, _PLUGINCFG* cfg);
  void WriteTimingReport(cRptWriter& writer, _PLUGINCFG* cfg);
  void Append(int64_t time, uint32_t word) {
    times_.Append(time);
    values_.Append(word);
  }

  cResultList32 values_;
  cResultList64 times_;
  void* reportHandle_ = nullptr;
  bool live_ = false;
};
