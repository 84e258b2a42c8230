#pragma once

#include <QString>
#include <cstdint>

// One line of the oscilloscope command log.
struct DsoLogEntry {
  enum Direction { Tx = 0, Rx = 1, Data = 2, Note = 3 };
  int64_t timeMs = 0;  // milliseconds since the Unix epoch
  int32_t direction = Tx;
  QString source;  // the instrument's address or the device's log name
  QString text;    // already escaped
};
