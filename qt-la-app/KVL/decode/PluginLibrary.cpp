#include "decode/PluginLibrary.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

#include "decode/PluginFileCheck.h"
#include "core/WorkDirectories.h"
#include "core/logging/cSystemLog.h"

namespace {
std::atomic<int> Loads{0};

// How many PluginLibrary objects hold each plug-in file (by canonical path).
QMutex UsersLock;
QHash<QString, int>& Users() {
  static QHash<QString, int> users;
  return users;
}

// Takes a place among the holders of file; true when another holds it.
bool holdFile(const QString& file) {
  QMutexLocker lock(&UsersLock);
  return Users()[file]++ > 0;
}

void releaseFile(const QString& file) {
  QMutexLocker lock(&UsersLock);
  auto it = Users().find(file);
  if (it != Users().end() && --it.value() <= 0) Users().erase(it);
}

// A private copy of the plug-in file, named after it; empty when it cannot
// be made.
QString makePrivateCopy(const QString& path) {
  QString copy = MakeWorkTempFileName();
  if (copy.endsWith(".tmp")) copy.chop(4);
  copy += '_' + QFileInfo(path).fileName();
  return QFile::copy(path, copy) ? copy : QString();
}
}  // namespace

int PluginLibrary::LoadCount() { return Loads.load(); }

bool PluginLibrary::Load(const QString& path) {
  Unload();
  path_ = path;
  QString fault = CheckPluginFile(path);
  QString file = path;
  if (fault.isEmpty()) {
    heldFile_ = QFileInfo(path).canonicalFilePath();
    if (heldFile_.isEmpty()) heldFile_ = path;
    if (holdFile(heldFile_)) {
      privateCopy_ = makePrivateCopy(path);
      if (privateCopy_.isEmpty())
        fault = QStringLiteral("no private copy could be made in the work Temp folder");
      else
        file = privateCopy_;
    }
  }
  library_.setFileName(file);
  if (!fault.isEmpty() || !library_.load()) {
    const QString why = fault.isEmpty() ? library_.errorString() : fault;
    Unload();
    const QByteArray line = "Decoder plug-in not loaded: " + path.toUtf8() + ": " + why.toUtf8();
    qWarning().noquote() << line;
    WriteSystemLog(2, line, __LINE__);
    return false;
  }
  ++Loads;
#define ZQ_PLUGIN_ENTRY_RESOLVE(name) name = reinterpret_cast<name##Fn>(library_.resolve(#name));
  ZQ_PLUGIN_ENTRY_POINTS(ZQ_PLUGIN_ENTRY_RESOLVE)
#undef ZQ_PLUGIN_ENTRY_RESOLVE
  return true;
}

void PluginLibrary::Unload() {
  ClearEntryPoints();
  if (library_.isLoaded()) library_.unload();
  if (!privateCopy_.isEmpty()) QFile::remove(privateCopy_);
  privateCopy_.clear();
  if (!heldFile_.isEmpty()) releaseFile(heldFile_);
  heldFile_.clear();
}

QFunctionPointer PluginLibrary::Resolve(const char* name) {
  return library_.isLoaded() ? library_.resolve(name) : nullptr;
}

void PluginLibrary::ClearEntryPoints() {
#define ZQ_PLUGIN_ENTRY_CLEAR(name) name = nullptr;
  ZQ_PLUGIN_ENTRY_POINTS(ZQ_PLUGIN_ENTRY_CLEAR)
#undef ZQ_PLUGIN_ENTRY_CLEAR
}
