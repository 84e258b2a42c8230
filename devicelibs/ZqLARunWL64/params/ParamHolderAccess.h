#pragma once

#include <cstdint>

#include "params/cParamBase.h"

namespace zqparams {

// What a family controller needs of the device's parameter holder: the
// family's encoder and two facts of the model record of the connected model.
// The holder implements it; tests supply their own.
class ParamHolderAccess {
 public:
  virtual ~ParamHolderAccess() = default;

  // The family's encoder; null for a family without one.
  virtual cParamBase* Encoder() = 0;
  // The per-model number (memory figure) of the encoder's model; 0 when the
  // model table has no record for it.
  virtual uint32_t ModelMemory() = 0;
  // The feature flags of the model record of `modelCode`; 0 when unknown.
  virtual uint32_t ModelFlags(uint32_t modelCode) = 0;
};

}  // namespace zqparams
