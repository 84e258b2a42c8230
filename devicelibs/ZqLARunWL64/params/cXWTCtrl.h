#pragma once

#include <cstdint>

#include "params/cBaseCtrl.h"

namespace zqparams {

// Family controller of the XWT analyzers (family 0). Besides its blocks it
// keeps the read block size and the read time-out in samples, which the
// device controller puts into transfer blocks.
class cXWTCtrl : public cBaseCtrl {
 public:
  static constexpr uint32_t kDefaultTimeoutCount = 0x80000;

  using cBaseCtrl::cBaseCtrl;

  bool FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) override;
  bool SetTimeOutValue(uint32_t ms, int64_t rateHz) override;
  bool SetBlockSize(uint32_t kib, int64_t rateHz) override;
};

}  // namespace zqparams
