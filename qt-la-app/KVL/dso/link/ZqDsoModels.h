#pragma once

#include <cstdint>

#include "dso/link/DsoModelInfo.h"

// The maker's own oscilloscopes (the Dravikomond family): the model rows,
// the designations that identify them with their product ids, and the
// rate, time-base, volts-per-division and record-length tables. Rows 0 to 6
// are the first generation, 7 to 9 the second. In a row, kind is the
// pre-trigger divisor and extra[] holds the trigger-position range in
// hundredths of a percent, the buffer size, the x offset of the last read,
// 0 and 1.
struct ZqDsoIdentification {
  const char* pattern;  // occurs in the model text the instrument reports
  int32_t row;
  int32_t hardwareId;
};

namespace ZqDsoModels {

constexpr int kRows = 10;
// The ten rows and "End"; a fresh copy, as connects change names and counts.
void CopyModelTable(DsoModelInfo (&table)[kRows + 1]);
// Ends with a null pattern.
const ZqDsoIdentification* Identifications();
// The first entry whose pattern occurs in the text; null for none.
const ZqDsoIdentification* Identify(const char* modelText);
// The two product ids of row 9 that the generic stack accepts, and the one
// whose row-8 memory depends on its channel count.
constexpr int32_t kSupportedIdA = 0x3101;
constexpr int32_t kSupportedIdB = 0x3102;
constexpr int32_t kRow8MemoryId = 0x2081;
// The id identify kind 5 reports.
constexpr int32_t kFixedHardwareId = 0x3101;

// Descending, ending with 0.
const int64_t* SampleRates(bool secondGeneration);
// Pairs of sample rate and picoseconds per division, ending with a 0 rate.
const int64_t (*TimeBases(bool secondGeneration))[2];
const int64_t* VoltsPerDivision();  // microvolts
const int32_t* RecordLengths();     // second generation

}  // namespace ZqDsoModels
