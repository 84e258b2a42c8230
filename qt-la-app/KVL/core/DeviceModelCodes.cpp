#include "core/DeviceModelCodes.h"

#include <QSysInfo>

namespace {

struct FamilyRange {
  int first;
  int last;
  int family;
};

struct CodeSpan {
  int first;
  int last;
};

// Lower bound included, upper bound excluded, first match wins.
const FamilyRange kFamilies[] = {{100, 144, 0}, {120, 123, 0}, {200, 228, 1}, {270, 296, 2},
                                 {300, 306, 3}, {311, 314, 3}, {320, 324, 3}, {331, 334, 3},
                                 {400, 444, 4}, {500, 554, 4}, {600, 601, 11}};

// Both bounds included.
const CodeSpan kListReportModels[] = {{200, 201}, {210, 211}, {220, 222}, {225, 227}, {270, 273}, {275, 278},
                                      {280, 285}, {290, 295}, {303, 303}, {313, 313}, {323, 323}, {333, 333},
                                      {400, 404}, {406, 407}, {410, 411}, {415, 416}, {420, 422}, {432, 434},
                                      {443, 443}, {500, 504}, {550, 552}, {554, 554}};

}  // namespace

int ModelFamilyOfCode(int modelCode) {
  for (const FamilyRange& r : kFamilies) {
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
  for (const CodeSpan& r : kListReportModels) {
    if (modelCode >= r.first && modelCode <= r.last) return true;
  }
  return false;
}

bool CheckModelStorageLimit(unsigned modeCode, qint64 sampleRateHz, bool rateCheck) {
  if (rateCheck && static_cast<quint64>(sampleRateHz) >= 2000000000ULL) return false;
  return !(modeCode == 17 || modeCode == 18 || modeCode == 19 || modeCode == 22);
}

bool IsKernelVersion5() { return QSysInfo::kernelVersion().contains(QLatin1Char('5')); }
