#include "dso/legacy/LegacyStackDsos.h"

#include "dso/legacy/TekDso.h"
#include "dso/link/CurrentStackDso.h"

StackDso* CreateLegacyStackDso(int brand) {
  switch (brand) {
    case 8:
      return new TekDso();
    default:
      return CreateStackDso(brand);
  }
}
