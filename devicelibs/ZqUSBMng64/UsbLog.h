#pragma once

// The log of the USB manager: one callback for the whole process (the
// system log of the program that loaded us), and a debug channel on standard
// error for the shared-block migration.
namespace zqusb {

using SystemLogCallback = void (*)(unsigned level, const char* text, unsigned callSite);

void setLogCallback(SystemLogCallback callback);

// Formats into 512 bytes (truncated) and passes the text with level 6.
void usbLog(unsigned callSite, const char* format, ...) __attribute__((format(printf, 2, 3)));

// As usbLog, at debug level (7): the scan's device counts, which would
// otherwise fill the program's standard error every few seconds.
void usbLogDebug(unsigned callSite, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The library's debug notes (the shared-memory attach): to the host's log
// at debug level, never to the standard streams.
void usbDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zqusb
