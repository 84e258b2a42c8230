#pragma once

#include <cstdint>
#include <memory>

#include "ModelTable.h"
#include "params/cParamBase.h"

// Binds one device to its family: the family code and the family's
// parameter encoder (owned; made by the encoders' factory, which also
// writes the family code into it), and through the family code the model
// table from which the controllers read a model's name, memory figure and
// firmware lists.
class cParamHolder {
 public:
  explicit cParamHolder(int familyCode);
  ~cParamHolder();
  cParamHolder(const cParamHolder&) = delete;
  cParamHolder& operator=(const cParamHolder&) = delete;

  int FamilyCode() const { return familyCode_; }
  // Null for families without an encoder.
  zqparams::cParamBase* Encoder() const { return encoder_.get(); }

  const cModelRecord* GetModelTableOfHolder() const { return GetModelTable(familyCode_); }
  // The memory figure of the record whose model code is the encoder's; 0
  // when no record matches.
  uint32_t GetModelMemory() const;

 private:
  int familyCode_;
  std::unique_ptr<zqparams::cParamBase> encoder_;
};
