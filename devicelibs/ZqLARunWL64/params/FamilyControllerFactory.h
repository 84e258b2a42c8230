#pragma once

#include <cstdint>
#include <memory>

#include "params/ParamHolderAccess.h"
#include "params/cBaseCtrl.h"

namespace zqparams {

// The family controller of a device: 0 XWT; 1 and 2 XRN; 3 Vn; 4 and 9 MSO.
// Null for the packet family 11, whose controller also runs the packet
// command channel and is built with it, and for families without a
// controller (a device controller without one reports failure for every
// command).
std::unique_ptr<cBaseCtrl> CreateFamilyController(int32_t familyCode, ParamHolderAccess* holder,
                                                  uint32_t deviceIndex);

}  // namespace zqparams
