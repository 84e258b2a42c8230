#pragma once

#include <cstdint>

class QLibrary;

// The table of entry points of the device run library (libZqLARunWL64.so),
// bound by name when the library is loaded, and thin forwarders named after
// each export. Every other part of the program reaches the analyzer only
// through this table. A null entry means the library lacks the export; a
// guarded forwarder then returns the zero value of its result.
class DeviceApi {
 public:
  // Log callback the library writes through: level, zero-terminated text,
  // call-site number.
  using SystemLogCallback = void (*)(uint32_t level, const char* text, uint32_t line);

  struct Table {
    void (*paViewerMode)(int32_t flag) = nullptr;
    intptr_t (*paInit)() = nullptr;
    intptr_t (*paInitExt)(uint64_t windowHandle) = nullptr;
    intptr_t (*paClose)() = nullptr;
    int32_t (*paDevQueryCnt)() = nullptr;
    bool (*paEnableDL_FW)(bool enable) = nullptr;
    void (*paSetSystemLogCallback)(SystemLogCallback callback) = nullptr;
    bool (*Init)(int32_t familyType) = nullptr;
    bool (*Close)() = nullptr;
  };

  static Table table;

  // Resolves every entry from the loaded library; Init and Close only for
  // the primary library.
  static void Bind(QLibrary& library, bool primary);
  // Sets every entry to null.
  static void Clear();

  static bool paEnableDL_FW(bool enable);
};
