#include "params/ParamEncoderFactory.h"

#include "params/cMSOParam.h"
#include "params/cVn3KParam.h"
#include "params/cXRNParam.h"
#include "params/cXWTParam.h"

namespace zqparams {

std::unique_ptr<cParamBase> CreateParamEncoder(int32_t familyCode) {
  std::unique_ptr<cParamBase> encoder;
  switch (familyCode) {
    case 0:
      encoder = std::make_unique<cXWTParam>();
      break;
    case 1:
    case 2:
      encoder = std::make_unique<cXRNParam>();
      break;
    case 3:
      encoder = std::make_unique<cVn3KParam>();
      break;
    case 4:
      encoder = std::make_unique<cMSOParam>(0);
      break;
    case 9:
    case 11:
      encoder = std::make_unique<cMSOParam>(1);
      break;
    default:
      return nullptr;
  }
  encoder->SetFamilyCode(familyCode);
  return encoder;
}

}  // namespace zqparams
