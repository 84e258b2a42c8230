#pragma once

#include <QString>
#include <QtGlobal>

// Classification of the model codes that analyzers report as their model
// information.

// Product family of a model code, -1 for an unknown code.
int ModelFamilyOfCode(int modelCode);
// Display name of a product family; "Unknown" for an index without a name.
QString ProductFamilyName(int family);
// Models whose protocol reports are list reports.
bool IsListReportType(int modelCode);
// False when the rate check is on and the rate reaches 2 GHz, or for the
// modes 17, 18, 19 and 22 that keep no long recording.
bool CheckModelStorageLimit(unsigned modeCode, qint64 sampleRateHz, bool rateCheck);
// True when the kernel version text contains a "5".
bool IsKernelVersion5();
