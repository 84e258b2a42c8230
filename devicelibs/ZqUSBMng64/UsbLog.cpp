#include "UsbLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zqusb {
namespace {

std::atomic<SystemLogCallback> logCallback{nullptr};

}  // namespace

void setLogCallback(SystemLogCallback callback) { logCallback = callback; }

namespace {

void passOn(unsigned level, unsigned callSite, const char* format, va_list args) {
  const SystemLogCallback callback = logCallback;
  if (!callback) return;
  char text[512];
  std::vsnprintf(text, sizeof(text), format, args);
  callback(level, text, callSite);
}

}  // namespace

void usbLog(unsigned callSite, const char* format, ...) {
  va_list args;
  va_start(args, format);
  passOn(6, callSite, format, args);
  va_end(args);
}

void usbLogDebug(unsigned callSite, const char* format, ...) {
  va_list args;
  va_start(args, format);
  passOn(7, callSite, format, args);
  va_end(args);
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
