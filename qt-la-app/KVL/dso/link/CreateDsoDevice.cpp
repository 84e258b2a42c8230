#include "dso/link/CreateDsoDevice.h"

#include "dso/link/GwInstekDsoDevice.h"
#include "dso/link/KeysightDsoDevice.h"
#include "dso/link/LeCroyDsoDevice.h"
#include "dso/link/RohdeHamegDsoDevice.h"
#include "dso/link/TekDsoDevice.h"
#include "dso/link/TelvoDsoDevice.h"

IDsoDevice* CreateDsoDevice(int brand) {
  switch (brand) {
    case 2:
    case 5:
      return new KeysightDsoDevice(brand);
    case 3:
      return new GwInstekDsoDevice();
    case 4:
    case 7:
      return new RohdeHamegDsoDevice(brand);
    case 6:
      return new LeCroyDsoDevice();
    case 8:
      return new TekDsoDevice();
    case 1:
      return new DsoStackV2::TelvoDsoDevice();
    default:
      return nullptr;
  }
}
