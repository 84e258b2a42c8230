#pragma once

#include "dso/link/DsoModelInfo.h"

// The LeCroy oscilloscopes the first-generation driver knows. The driver
// reads the channel count, the maximum record and the maximum sample rate;
// kind and bandwidth only describe the model.
namespace LeCroyDsoModels {

constexpr int kRows = 107;
// The rows and "End".
const DsoModelInfo* Table();

}  // namespace LeCroyDsoModels
