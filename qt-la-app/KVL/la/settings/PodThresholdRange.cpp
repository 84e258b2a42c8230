#include "la/settings/PodThresholdRange.h"

PodThresholdRange PodThresholdRange::ForProbeType(int probeType, const QString& name) {
  PodThresholdRange r;
  r.probeName = name;
  if (probeType >= 16 && probeType <= 20) {
    r.minimum = -15000;
    r.maximum = 15000;
  }
  return r;
}
