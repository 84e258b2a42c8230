#include "RunLibraryRoot.h"

#include <memory>

#include "cDeviceTable.h"

namespace runroot {
namespace {
std::unique_ptr<cDeviceTable> g_root;
}

cDeviceTable* Root() { return g_root.get(); }

bool Create(int32_t familyType) {
  if (g_root) return true;
  auto root = std::make_unique<cDeviceTable>();
  if (!root->Initialise(familyType)) return false;  // the half-built root is torn down here
  g_root = std::move(root);
  return true;
}

void Destroy() { g_root.reset(); }

cMainCtrl* ControllerOf(int32_t slot) { return g_root ? g_root->ControllerOfSlot(slot) : nullptr; }

cParamHolder* HolderOf(int32_t slot) { return g_root ? g_root->HolderOfSlot(slot) : nullptr; }

bool MixedOf(int32_t slot, cMainCtrl** controller, cParamHolder** holder) {
  if (!g_root) return false;
  *controller = g_root->ControllerOfSlot(slot);
  *holder = *controller ? g_root->HolderOfSlot(slot) : nullptr;
  return *controller && *holder;
}

}  // namespace runroot
