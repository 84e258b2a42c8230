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
  // The host's log at debug level, like the other debug lines: a program
  // that uses the library keeps its standard streams to itself.
  va_list args;
  va_start(args, format);
  passOn(7, 0, format, args);
  va_end(args);
}

}  // namespace zqusb
