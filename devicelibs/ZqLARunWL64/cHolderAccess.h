#pragma once

#include "ModelTable.h"
#include "cParamHolder.h"
#include "params/ParamHolderAccess.h"

// The family controller's view of a device's parameter holder.
class cHolderAccess : public zqparams::ParamHolderAccess {
 public:
  explicit cHolderAccess(cParamHolder* holder) : holder_(holder) {}

  zqparams::cParamBase* Encoder() override { return holder_ ? holder_->Encoder() : nullptr; }
  uint32_t ModelMemory() override { return holder_ ? holder_->GetModelMemory() : 0; }
  uint32_t ModelFlags(uint32_t modelCode) override {
    const cModelRecord* record = holder_ ? FindModelRecord(holder_->FamilyCode(), modelCode) : nullptr;
    return record ? record->featureFlags : 0;
  }

 private:
  cParamHolder* holder_;
};
