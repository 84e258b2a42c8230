#include "RunLibraryLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace runlog {
namespace {
std::atomic<SystemLogCallback> g_callback{nullptr};
}

void SetCallback(SystemLogCallback callback) { g_callback.store(callback); }
SystemLogCallback Callback() { return g_callback.load(); }

void LogText(uint32_t level, const char* text, uint32_t callSite) {
  const SystemLogCallback callback = g_callback.load();
  if (callback && text) callback(level, text, callSite);
}

void LogFormat(uint32_t level, uint32_t callSite, const char* format, ...) {
  const SystemLogCallback callback = g_callback.load();
  if (!callback || !format) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  callback(level, text, callSite);
}

}  // namespace runlog
