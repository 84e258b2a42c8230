#pragma once

#include "dso/link/DsoModelInfo.h"

// The Agilent and Keysight oscilloscopes the first-generation driver knows,
// in sixteen command kinds (the kind field of a row).
namespace AgiDsoModels {

constexpr int kRows = 222;
// The rows and "End".
const DsoModelInfo* Table();

}  // namespace AgiDsoModels
