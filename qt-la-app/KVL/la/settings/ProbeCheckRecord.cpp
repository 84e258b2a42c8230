#include "la/settings/ProbeCheckRecord.h"

ProbeCheckRecord::ProbeCheckRecord(bool flag_, int slot_, int connectionMode_)
    : flag(flag_), slot(slot_), connectionMode(connectionMode_) {}

void ProbeCheckRecord::SetCaptureInfo(int64_t value, int32_t protocol, bool first, bool second) {
  captureValue = value;
  captureProtocol = protocol;
  captureFirst = first;
  captureSecond = second;
}

void ProbeCheckRecord::SetPodRequirement(int pod, int probeType, int value) {
  if (pod < 0 || pod > 3) return;
  requiredType[pod] = probeType;
  threshold[pod] = value;
}

void ProbeCheckRecord::SetPodTable(const uint8_t* source) {
  if (!source) return;
  podTable.assign(source + 8, source + 48);
}
