// Protocol selection: the protocol id a host names becomes the firmware id
// of the device's rate variant, which the controller then selects (only
// while firmware download is enabled, for the rate-aware forms).
#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"
#include "cMainCtrl.h"
#include "la/ProtocolSelection.h"
#include "params/cParamBase.h"

bool paSelectProtocol(int32_t slot, uint32_t id) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  controller->ClearMaskHalf();
  return controller->SelectFWCode(ApplyStorageMode(id, runroot::Root()->storageMode), false);
}

bool paSelectProtocolOC(int32_t slot, uint32_t id, uint64_t rate, bool option, bool storage) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  if (!controller) return false;
  controller->ClearMaskHalf();
  const bool packet = controller->IsPxFamily();
  if (packet && controller->Encoder()) controller->Encoder()->SelectLaSlot(option ? 1 : 0);
  cDeviceTable* root = runroot::Root();
  const ProtocolSelection selection =
      SelectProtocolForRate({id, rate, option, storage, packet, root->storageMode});
  if (selection.maskHalfChanged && selection.maskHalf) controller->SetMaskHalf();
  return root->downloadEnabled ? controller->SelectFWCode(selection.firmwareId, false) : true;
}

bool paSelectProtocolEx(int32_t slot, uint32_t id, uint64_t rate, bool option) {
  if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(cDeviceTable::kSlots)) return false;
  return paSelectProtocolOC(slot, id, rate, option, false);
}
