#pragma once

#include <QStringList>
#include <cstdint>

// Read-back report of the last set-up of the maker's own oscilloscopes;
// other devices have none.
struct DsoSetupReport {
  int32_t present = 0;
  uint32_t mismatchFlags = 0;
  uint32_t readFailureFlags = 0;
  int64_t recordLength = -1;
  int64_t horizontalScale = -1;  // picoseconds per division
  int64_t sampleRate = -1;
  int64_t voltsPerDivision[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // microvolts
  double position[12] = {};
  bool positionValid[12] = {};
  uint32_t channelMismatchBits = 0;
  uint32_t channelReadFailureBits = 0;
  int64_t channelsOn = -1;
  int64_t resolution = -1;
  double triggerPosition = -1.0;
  QStringList messages;
};
