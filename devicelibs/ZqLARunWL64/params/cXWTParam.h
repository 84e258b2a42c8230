#pragma once

#include <cstdint>

#include "params/XwtParamBlock.h"
#include "params/cParamBlockCommon.h"

namespace zqparams {

// Encoder of the XWT analyzers (family 0): the 108-byte block with a 16-bit
// channel mask, an LA and an I2C threshold code and a 24-channel glitch table.
class cXWTParam : public cParamBlockCommon<XwtParamBlock> {
 public:
  static constexpr int64_t kMaxSampleRate = 800000000;
  static constexpr int kGlitchChannels = 24;

  cXWTParam() { Reset(); }

  void Reset() override { block_.Clear(); }
  bool SetSampleRate(int64_t rateHz) override { return AcceptSampleRate(rateHz, kMaxSampleRate); }
  void SetThresholdCode(int port, int value) override;
  void SetI2CThresholdCode(int value) override;
  void SetChMask(uint32_t mask) override;
  void SelectExtPin(int sel) override;
  void SetPassCnt(uint32_t n) override;
  void SetStateModeBits(int mode) override;
  void SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) override;
  void SelectI2CPort(int on) override;
};

}  // namespace zqparams
