#include "la/MainCtrlPort.h"

#include "ModelTable.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"

int MainCtrlPort::Family() const { return controller_.Holder() ? controller_.Holder()->FamilyCode() : -1; }

bool MainCtrlPort::HasDevice() const { return controller_.Binding() != nullptr; }

// Control words on a controller without device succeed without traffic.
bool MainCtrlPort::SendControl(int) { return !HasDevice(); }

int32_t MainCtrlPort::ReadBlock(void*, int32_t) { return 0; }

uint32_t MainCtrlPort::CurrentFirmware() const { return controller_.CurrentFirmware(); }

uint32_t MainCtrlPort::ModelCode() const {
  const auto& record = controller_.DeviceRecord();
  return uint32_t(record[12]) | uint32_t(record[13]) << 8 | uint32_t(record[14]) << 16 |
         uint32_t(record[15]) << 24;
}

uint32_t MainCtrlPort::ModelNumber() const {
  const cModelRecord* model = FindModelRecord(Family(), ModelCode());
  return model ? model->modelNumber : 0;
}
