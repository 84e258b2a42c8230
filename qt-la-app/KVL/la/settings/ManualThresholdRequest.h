#pragma once
// What the manual threshold entry shows: up to four rows in volts.
#include <QString>
#include <cstdint>

struct ManualThresholdRequest {
  int32_t rowMask = 0;
  QString captions[4];
  double values[4] = {};
  double minimum = 0;
  double maximum = 0;
  double step = 0.01;
};
