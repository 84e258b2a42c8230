#include "app/cMemManager.h"

#include <limits>

#include "zqplatform/MemoryStatus.h"

namespace {
int KiB(uint64_t bytes) {
  return int(qMin<uint64_t>(bytes >> 10, uint64_t(std::numeric_limits<int>::max())));
}
}  // namespace

cMemManager::cMemManager(QObject* parent) : QObject(parent) {
  UpdateAvailableMemory();
  MemoryPercent = 50;
}

int cMemManager::UpdateAvailableMemory() {
  AvailableKB = KiB(zqplatform::availablePhysicalBytes());
  zqplatform::trimProcessMemory();
  WorkingSetKB = KiB(zqplatform::processWorkingSetBytes());
  UsableKB = int(AvailableKB * 0.8);
  return UsableKB;
}

void cMemManager::SetMemoryPercent(unsigned p) { MemoryPercent = p <= 100 ? int(p) : 50; }

qint64 TotalPhysicalMemoryMB() { return qint64(zqplatform::totalPhysicalBytes() >> 20); }
