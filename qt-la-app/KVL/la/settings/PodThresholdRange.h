#pragma once
// Threshold range of one pod, from the probe attached to it.
#include <QString>
#include <cstdint>

struct PodThresholdRange {
  QString probeName;
  int32_t maximum = 4500;  // mV
  int32_t minimum = -500;  // mV
  int32_t step = 10;       // mV, one slider position

  // Probe types 16 to 20 take the wide range; any other probe the normal one.
  static PodThresholdRange ForProbeType(int probeType, const QString& name);
};
