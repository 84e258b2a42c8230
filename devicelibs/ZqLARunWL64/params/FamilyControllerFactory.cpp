#include "params/FamilyControllerFactory.h"

#include "params/cMsoCtrl.h"
#include "params/cVnCtrl.h"
#include "params/cXRNCtrl.h"
#include "params/cXWTCtrl.h"

namespace zqparams {

std::unique_ptr<cBaseCtrl> CreateFamilyController(int32_t familyCode, ParamHolderAccess* holder,
                                                  uint32_t deviceIndex) {
  switch (familyCode) {
    case 0:
      return std::make_unique<cXWTCtrl>(holder, deviceIndex);
    case 1:
    case 2:
      return std::make_unique<cXRNCtrl>(holder, deviceIndex);
    case 3:
      return std::make_unique<cVnCtrl>(holder, deviceIndex);
    case 4:
    case 9:
      return std::make_unique<cMsoCtrl>(holder, deviceIndex, familyCode);
    default:
      return nullptr;
  }
}

}  // namespace zqparams
