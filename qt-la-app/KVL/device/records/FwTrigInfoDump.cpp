#include "device/records/FwTrigInfoDump.h"

#include "core/WorkDirectories.h"
#include "device/records/QRX_FW_TRIG_INFO.h"

#include <QFile>

#include <atomic>
#include <mutex>

namespace {
std::atomic<bool> keyHeld{false};
std::mutex fileMutex;
}  // namespace

void SetFwTrigInfoDumpKeyHeld(bool held) { keyHeld.store(held); }

bool FwTrigInfoDumpKeyHeld() { return keyHeld.load(); }

QString FwTrigInfoDumpPath() { return GetWorkTempDirectory() + QStringLiteral("FwTrigInfo.bin"); }

bool DumpFwTrigInfo(const unsigned char* block) {
  if (!block || !keyHeld.load()) return false;
  std::lock_guard<std::mutex> lock(fileMutex);
  QFile file(FwTrigInfoDumpPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  return file.write(reinterpret_cast<const char*>(block), QRX_FW_TRIG_INFO::kSize) == QRX_FW_TRIG_INFO::kSize;
}
