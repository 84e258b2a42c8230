#pragma once

#include <cstdint>
#include <memory>

#include "params/cParamBase.h"

namespace zqparams {

// The encoder of a device family: 0 XWT; 1 and 2 XRN; 3 Vn; 4 mixed-signal
// in mode 0; 9 and 11 mixed-signal in mode 1; null for every other family.
// The encoder carries the family code it was made for.
std::unique_ptr<cParamBase> CreateParamEncoder(int32_t familyCode);

}  // namespace zqparams
