#pragma once

#include <cstdint>

#include "params/cParamBase.h"

namespace zqparams {

// The numbered items of the GTX and DDR setting exports, mapped to the
// encoder operations that store them.

// GTX items 0..8; any other item changes nothing and answers false.
bool SetGTXParamItem(cParamBase& encoder, int item, uint32_t value);

// DDR items 1..5. Items 0, 6 and 7 change the device controller's own state
// (DDR mode, DDR flag) and are handled there; they, and unknown items,
// answer false here without touching the encoder.
bool SetDDRParamItem(cParamBase& encoder, int item, int value);

}  // namespace zqparams
