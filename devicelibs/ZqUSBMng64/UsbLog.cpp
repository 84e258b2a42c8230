#include "UsbLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zqusb {
namespace {

std::atomic<SystemLogCallback> logCallback{nullptr};

}  // namespace

void setLogCallback(SystemLogCallback callback) { logCallback = callback; }

void usbLog(unsigned callSite, const char* format, ...) {
  const SystemLogCallback callback = logCallback;
  if (!callback) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  callback(6, text, callSite);
}

void usbDebug(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  std::fputs(text, stderr);
}

}  // namespace zqusb
