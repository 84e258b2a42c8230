#include "decode/PluginLibrary.h"

#include <QDebug>
#include <atomic>

#include "decode/PluginFileCheck.h"
#include "core/logging/cSystemLog.h"

namespace {
std::atomic<int> Loads{0};
}  // namespace

int PluginLibrary::LoadCount() { return Loads.load(); }

bool PluginLibrary::Load(const QString& path) {
  Unload();
  path_ = path;
  const QString fault = CheckPluginFile(path);
  library_.setFileName(path);
  if (!fault.isEmpty() || !library_.load()) {
    const QString why = fault.isEmpty() ? library_.errorString() : fault;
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
}

QFunctionPointer PluginLibrary::Resolve(const char* name) {
  return library_.isLoaded() ? library_.resolve(name) : nullptr;
}

void PluginLibrary::ClearEntryPoints() {
#define ZQ_PLUGIN_ENTRY_CLEAR(name) name = nullptr;
  ZQ_PLUGIN_ENTRY_POINTS(ZQ_PLUGIN_ENTRY_CLEAR)
#undef ZQ_PLUGIN_ENTRY_CLEAR
}
