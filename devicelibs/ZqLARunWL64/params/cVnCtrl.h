#pragma once

#include <cstdint>

#include "params/cBaseCtrl.h"

namespace zqparams {

// Family controller of the Vn analyzers (family 3), and the base of the
// packet family's controller: settings blocks are the 172-byte Vn block
// with the fan control and the memory depth of the model filled in.
class cVnCtrl : public cBaseCtrl {
 public:
  using cBaseCtrl::cBaseCtrl;

  bool FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) override;

  // Doublings that bring a model's memory figure to 1024 (0 for a figure of
  // 0 or one already at 1024 and above): the device's memory-depth code.
  static uint8_t MemoryDepthCount(uint32_t memoryFigure);
};

}  // namespace zqparams
