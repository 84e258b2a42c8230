#include "dso/legacy/LegacyStackDsos.h"

#include "dso/legacy/AgiDso.h"
#include "dso/legacy/TekDso.h"
#include "dso/link/CurrentStackDso.h"

StackDso* CreateLegacyStackDso(int brand) {
  switch (brand) {
    case 2:
    case 5:
      return new AgiDso();
    case 8:
      return new TekDso();
    default:
      return CreateStackDso(brand);
  }
}
