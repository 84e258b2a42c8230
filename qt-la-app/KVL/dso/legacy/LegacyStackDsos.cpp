#include "dso/legacy/LegacyStackDsos.h"

#include "dso/legacy/AgiDso.h"
#include "dso/legacy/GwDso.h"
#include "dso/legacy/HAMEGDso.h"
#include "dso/legacy/LeCroyDso2.h"
#include "dso/legacy/RSDso.h"
#include "dso/legacy/TekDso.h"
#include "dso/link/CurrentStackDso.h"

StackDso* CreateLegacyStackDso(int brand) {
  switch (brand) {
    case 2:
    case 5:
      return new AgiDso();
    case 3:
      return new GwDso();
    case 4:
      return new HAMEGDso();
    case 6:
      return new LeCroyDso2();
    case 7:
      return new RSDso();
    case 8:
      return new TekDso();
    default:
      return CreateStackDso(brand);
  }
}
