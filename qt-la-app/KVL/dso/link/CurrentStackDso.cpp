#include "dso/link/CurrentStackDso.h"

#include <memory>

#include "dso/link/ZqDso.h"

namespace {
std::unique_ptr<StackDso> g_driver;
int g_brand = 0;
}  // namespace

StackDso* CurrentStackDso() { return g_driver.get(); }

int CurrentStackDsoBrand() { return g_driver ? g_brand : 0; }

void ReplaceCurrentStackDso(StackDso* driver, int brand) {
  g_driver.reset(driver);
  g_brand = driver ? brand : 0;
}

StackDso* TakeCurrentStackDso() {
  g_brand = 0;
  return g_driver.release();
}

StackDso* CreateStackDso(int brand) {
  switch (brand) {
    case 1:
      return new ZqDso();
    default:
      // The other brands' first-generation drivers are not part of the
      // program yet.
      return nullptr;
  }
}
