#include "DeviceModelCodes.h"

#include <QSysInfo>

namespace {

struct CodeRange {
  int first;
  int last;  // meaning depends on the table: see each use
  int family;
};

// Lower bound included, upper bound excluded, first match wins.
const CodeRange kFamilies[] = {{100, 144, 0}, {120, 123, 0}, {200, 228, 1}, {270, 296, 2},
                               {300, 306, 3}, {311, 314, 3}, {320, 324, 3}, {331, 334, 3},
                               {400, 444, 4}, {500, 554, 4}, {600, 601, 11}};

// Both bounds included.
const CodeRange kListReportModels[] = {
    {200, 201, 0}, {210, 211, 0}, {220, 222, 0}, {225, 227, 0}, {270, 273, 0}, {275, 278, 0},
    {280, 285, 0}, {290, 295, 0}, {303, 303, 0}, {313, 313, 0}, {323, 323, 0}, {333, 333, 0},
    {400, 404, 0}, {406, 407, 0}, {410, 411, 0}, {415, 416, 0}, {420, 422, 0}, {432, 434, 0},
    {443, 443, 0}, {500, 504, 0}, {550, 552, 0}, {554, 554, 0}};

}  // namespace

int ModelFamilyOfCode(int modelCode) {
  for (const CodeRange& r : kFamilies) {
    if (modelCode >= r.first && modelCode < r.last) return r.family;
  }
  return -1;
}

QString ProductFamilyName(int family) {
  switch (family) {
    case 0:
    case 10:
      return QStringLiteral("LA Classic");
    case 1:
      return QStringLiteral("LA Pro");
    case 2:
      return QStringLiteral("LA Ultra");
    case 3:
      return QStringLiteral("Bus Analyzer");
    case 4:
      return QStringLiteral("Protocol Analyzer");
    case 11:
      return QStringLiteral("Storage Probe");
    default:
      return QStringLiteral("Unknown");
  }
}

bool IsListReportType(int modelCode) {
  for (const CodeRange& r : kListReportModels) {
    if (modelCode >= r.first && modelCode <= r.last) return true;
  }
  return false;
}

bool CheckModelStorageLimit(unsigned modeCode, qint64 sampleRateHz, bool rateCheck) {
  if (rateCheck && static_cast<quint64>(sampleRateHz) >= 2000000000ULL) return false;
  return !(modeCode == 17 || modeCode == 18 || modeCode == 19 || modeCode == 22);
}

bool IsKernelVersion5() { return QSysInfo::kernelVersion().contains(QLatin1Char('5')); }
