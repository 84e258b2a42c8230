#pragma once

#include <cstdint>

class cDeviceTable;
class cMainCtrl;
class cParamHolder;

// The library-wide root pointer (null before Init and after Close) and the
// slot dispatch every slot export starts with.
namespace runroot {

cDeviceTable* Root();
bool Create(int32_t familyType);
void Destroy();

// Controller of the slot; null without root, for a bad or free slot or a
// device without controller (the current slot moves as the dispatch says).
cMainCtrl* ControllerOf(int32_t slot);
// Holder of the slot with its encoder; null as above or without encoder.
cParamHolder* HolderOf(int32_t slot);
// Both checks of the mixed exports.
bool MixedOf(int32_t slot, cMainCtrl** controller, cParamHolder** holder);

}  // namespace runroot
