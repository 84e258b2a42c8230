#include "params/cParamBase.h"

namespace zqparams {

bool cParamBase::SetSampleRate(int64_t rateHz) {
  StoreSampleRate(rateHz);
  return true;
}

}  // namespace zqparams
