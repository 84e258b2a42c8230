#include "RunLibraryRoot.h"

#include <memory>

#include "cDeviceTable.h"
#include "zqplatform/ModuleUnload.h"

namespace runroot {
namespace {
std::unique_ptr<cDeviceTable> g_root;

void DestroyAtUnload(void*) { Destroy(); }
}  // namespace

cDeviceTable* Root() { return g_root.get(); }

bool Create(int32_t familyType) {
  if (g_root) return true;
  auto root = std::make_unique<cDeviceTable>();
  if (!root->Initialise(familyType)) return false;  // the half-built root is torn down here
  g_root = std::move(root);
  // The packet and USB libraries built their own static state while the
  // root started; a hook registered after it runs before that state goes,
  // both at exit and when this library is unloaded. So a host that never
  // calls Close still has the threads stopped and the transport released
  // while the libraries below stand. Every start registers again, because a
  // library below may have been unloaded and loaded anew since.
  zqplatform::runAtModuleUnload(DestroyAtUnload, nullptr);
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
