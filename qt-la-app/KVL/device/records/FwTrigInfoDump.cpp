#include "device/records/FwTrigInfoDump.h"

#include "core/WorkDirectories.h"
#include "device/records/QRX_FW_TRIG_INFO.h"

#include <QFile>

#include "zqplatform/PrivateFile.h"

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
  // Each read replaces the copy; only the user may read it, and a link
  // planted in the temporary folder is not followed.
  return zqplatform::writePrivateFile(QFile::encodeName(FwTrigInfoDumpPath()).constData(), block,
                                      size_t(QRX_FW_TRIG_INFO::kSize));
}
