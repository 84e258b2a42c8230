#pragma once

#include <cstdint>

#include "ZqLARunWL64.h"

// The run library's log: every message goes to the host's callback (set by
// paSetSystemLogCallback, kept outside the root object so that it may be set
// before Init and survives Close). Safe to call from any thread.
namespace runlog {

constexpr uint32_t kLevel = 5;
constexpr uint32_t kErrorLevel = 6;

void SetCallback(SystemLogCallback callback);
SystemLogCallback Callback();

// Passes the text on when a callback is set and the text is non-null.
void LogText(uint32_t level, const char* text, uint32_t callSite);

// printf-style into at most 512 bytes (the text is cut to fit).
void LogFormat(uint32_t level, uint32_t callSite, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace runlog
