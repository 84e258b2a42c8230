#include "device/records/FwTrigInfoReadGuard.h"

#include "device/records/QRX_FW_TRIG_INFO.h"

bool FwTrigInfoReadGuard::Accept(QRX_FW_TRIG_INFO& block) {
  if (failures_ >= kFailuresBeforeAccept) {
    block.SetStatusFlags(block.StatusFlags() | QRX_FW_TRIG_INFO::kStatusMemoryFull);
    return true;
  }
  if (block.AllMarkersValid()) {
    failures_ = 0;
    return true;
  }
  ++failures_;
  return false;
}
