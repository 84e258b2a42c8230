#pragma once

#include "dso/link/DsoModelInfo.h"

// The Tektronix oscilloscopes the first-generation driver knows, in twenty
// command kinds (the kind field of a row).
namespace TekDsoModels {

constexpr int kRows = 194;
// The rows and "End".
const DsoModelInfo* Table();

}  // namespace TekDsoModels
