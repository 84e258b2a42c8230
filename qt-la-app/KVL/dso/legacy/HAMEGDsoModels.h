#pragma once

#include "dso/link/DsoModelInfo.h"

// The HAMEG oscilloscopes the first-generation driver knows; kind 1 is the
// HMO1002, whose trigger status reads differently.
namespace HAMEGDsoModels {

constexpr int kRows = 9;
// The rows and "End".
const DsoModelInfo* Table();

}  // namespace HAMEGDsoModels
