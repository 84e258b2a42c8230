#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DecoderPluginApi.h"
#include "cResultList.h"

class ClockedBitReader;
class cRptWriter;
class cTrWave;

// The Microwire decoder: chip select, clock SK, DI and DO of a 93-series
// serial EEPROM into command, address and data rows (a 32-bit code and the
// sample position where the row begins), and the decode report from them.
class ZcMicrowire {
 public:
  ZcMicrowire();
  virtual ~ZcMicrowire();
  ZcMicrowire(const ZcMicrowire&) = delete;
  ZcMicrowire& operator=(const ZcMicrowire&) = delete;

  // Live work: positions forward to host list 0, codes to host list 1.
  void RouteLists(PluginCallbackTable* table);

  // False when the host has no data; else the range is decoded.
  bool Decode(_PLUGINCFG* cfg);
  void WriteReport(_PLUGINCFG* cfg);

  cResultList32& Codes() { return codes_; }
  cResultList64& Positions() { return positions_; }

 private:
  void DecodeFrames();
  void CloseFrame(int64_t lastPosition, int group);
  void EmitPartialWord(uint64_t bits, const std::vector<int64_t>& positions);
  void BuildReport(cRptWriter& writer);
  void Row(int64_t position, uint32_t code) {
    positions_.Append(position);
    codes_.Append(code);
  }

  cResultList32 codes_;
  cResultList64 positions_;
  void* reportHandle_ = nullptr;
  int32_t channels_[4] = {0, 1, 2, 3};
  _PLUGINCFG* cfg_ = nullptr;
  int64_t rangeStart_ = 0;
  int64_t rangeEnd_ = 0;
  std::unique_ptr<cTrWave> reader_;
  std::unique_ptr<ClockedBitReader> bits_;
  bool live_ = false;
};
