#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "params/ParamEncoderFactory.h"
#include "params/ParamHolderAccess.h"

// A parameter holder for controller tests: the family's real encoder and a
// model table of two numbers per model code.
class FakeHolder : public zqparams::ParamHolderAccess {
 public:
  explicit FakeHolder(int family) : encoder_(zqparams::CreateParamEncoder(family)) {}

  zqparams::cParamBase* Encoder() override { return encoder_.get(); }
  uint32_t ModelMemory() override {
    const auto it = memory_.find(encoder_ ? encoder_->ModelCode() : 0);
    return it == memory_.end() ? 0 : it->second;
  }
  uint32_t ModelFlags(uint32_t modelCode) override {
    const auto it = flags_.find(modelCode);
    return it == flags_.end() ? 0 : it->second;
  }

  std::map<uint32_t, uint32_t> memory_;
  std::map<uint32_t, uint32_t> flags_;

 private:
  std::unique_ptr<zqparams::cParamBase> encoder_;
};
