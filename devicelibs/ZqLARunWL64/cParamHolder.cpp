#include "cParamHolder.h"

#include "params/ParamEncoderFactory.h"

cParamHolder::cParamHolder(int familyCode)
    : familyCode_(familyCode), encoder_(zqparams::CreateParamEncoder(familyCode)) {}

cParamHolder::~cParamHolder() = default;

uint32_t cParamHolder::GetModelMemory() const {
  if (!encoder_) return 0;
  const cModelRecord* record = FindModelRecord(familyCode_, encoder_->ModelCode());
  return record ? record->modelNumber : 0;
}
