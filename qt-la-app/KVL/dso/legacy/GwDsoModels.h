#pragma once

#include <cstdint>

#include "dso/link/DsoModelInfo.h"

// The GW Instek oscilloscopes the serial driver knows, in four command
// dialects (the kind field): 0 GDS-2000, 1 GDS-1000A, 2 GDS-3000,
// 3 GDS-2000E. The four-channel GDS-2000 rows count 3 channels: their
// fourth input is the trigger input.
namespace GwDsoModels {

constexpr int kRows = 21;
// The rows and "End".
const DsoModelInfo* Table();

// Samples per second of the GDS-1000A time bases, by the index its time per
// division gives.
constexpr int kTimeBases = 27;
int64_t TimeBaseRate(int index);

}  // namespace GwDsoModels
