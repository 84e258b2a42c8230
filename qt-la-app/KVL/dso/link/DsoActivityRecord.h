#pragma once

#include <QString>
#include <cstdint>

// One operation of the oscilloscope stack, running or finished.
struct DsoActivityRecord {
  QString resource;
  QString stage;
  QString command;
  QString result;
  int64_t startedMs = 0;   // milliseconds since the Unix epoch
  int32_t elapsedMs = -1;  // -1 while running or unknown
  bool ok = false;
};
