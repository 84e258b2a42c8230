#pragma once

#include <cstdint>
#include <memory>

#include "DecoderPluginApi.h"
#include "cResultList.h"

class cRptWriter;
class cTrWave;

// The 3-Wire decoder: HOLTEK LCD and LED driver chips (CS, WR, DATA and
// optionally RD: a 3-bit ID, then 9-bit commands or a 7-bit address and
// 4-bit nibbles) and 93-series EEPROMs (CS, SK, DI, DO: start bit and
// opcode, address or extended instruction, 8- or 16-bit words). It turns
// the lines into items in two result lists and writes the decode report
// from them.
//
// The time list holds where each item starts: the first clock edge of a
// frame starts its first item, the edge that completes an item starts the
// next one, and the idle item that closes a frame runs from the frame's
// last item to the next frame's first edge. Both lists therefore have one
// entry per item between frames.
class Zq3WireAnalysis {
 public:
  Zq3WireAnalysis();
  virtual ~Zq3WireAnalysis();
  Zq3WireAnalysis(const Zq3WireAnalysis&) = delete;
  Zq3WireAnalysis& operator=(const Zq3WireAnalysis&) = delete;

  // Live decoding: both lists forward to the host's lists (time list 0,
  // value list 1).
  void RouteLists(PluginCallbackTable* table);

  // False when the host has no data, the range holds no transition, no
  // frame was recognised (lists empty) or the host aborted (items so far
  // kept).
  bool Decode(_PLUGINCFG* cfg);
  void BuildReport(_PLUGINCFG* cfg);

  cResultList32& Values() { return values_; }
  cResultList64& Times() { return times_; }

 private:
  enum class Family { kLcdLed, kLcdLedWithRd, kEeprom };
  struct Frame;

  int DecodeLcdLed(cTrWave& reader);
  int DecodeEeprom(cTrWave& reader);
  int DecodeFrames(cTrWave& reader, Family family);
  void LcdLedBit(Frame& frame, int64_t t, bool bit, bool fromRd, bool withRd);
  void EepromBit(Frame& frame, int64_t t, bool bit);
  bool Complete(const Frame& frame) const;
  void WriteLcdLedReport(cRptWriter& writer);
  void WriteEepromReport(cRptWriter& writer);
  void Append(int64_t time, uint32_t word) {
    times_.Append(time);
    values_.Append(word);
  }

  cResultList32 values_;
  cResultList64 times_;
  void* reportHandle_ = nullptr;
  _PLUGINCFG* cfg_ = nullptr;
  int result_ = 0;
  int64_t rangeStart_ = 0;
  int64_t rangeEnd_ = 0;
  std::unique_ptr<cTrWave> reader_;
  int csChannel_ = 0;
  int clockChannel_ = 0;
  int dataChannel_ = 0;
  int rdChannel_ = 0;
  bool anyOperation_ = false;
  bool live_ = false;
};
