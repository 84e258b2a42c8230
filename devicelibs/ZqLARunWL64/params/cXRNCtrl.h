#pragma once

#include <cstdint>

#include "params/cBaseCtrl.h"

namespace zqparams {

// Family controller of the XRN analyzers (families 1 and 2): settings blocks
// are the 340-byte XRN block; threshold blocks (type 6) carry the register
// writes that program the two threshold DACs.
class cXRNCtrl : public cBaseCtrl {
 public:
  using cBaseCtrl::cBaseCtrl;

  bool FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) override;

  // The DAC code of a threshold in mV (raw codes above 100000 mV) for a
  // DAC of the given polarity.
  static uint8_t DacCode(int32_t mV, int32_t polarity);
  // Models with the alternative sample clock, and models with a probe port.
  static bool HasClockFlag(uint32_t modelCode);
  static bool HasPortFlag(uint32_t modelCode);

 private:
  bool FillThresholdBlock(uint8_t* block, int32_t length);
};

}  // namespace zqparams
