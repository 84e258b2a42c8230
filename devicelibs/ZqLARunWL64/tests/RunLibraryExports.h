#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "interface/ZqLARunEntryList.h"
#include "zqplatform/Process.h"

// Every export of the run library that QRX binds, loaded by path from the
// program folder as QRX loads it. `unloadOnly` leaves out Close, as a host
// that ends without shutting the library down.
struct RunLibraryExports {
  RunLibraryExports() {
    const char* bin = std::getenv("QRX_BIN_DIR");
    const std::string folder = bin ? bin : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((folder + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
#define QRX_BIND_ENTRY(kind, result, name, params, args, missing) \
  name = reinterpret_cast<result(*) params>(::dlsym(handle, #name));
    ZQLARUN_BOUND_ENTRIES(QRX_BIND_ENTRY)
#undef QRX_BIND_ENTRY
  }
  ~RunLibraryExports() {
    if (!handle) return;
    if (!unloadOnly && Close) Close();
    ::dlclose(handle);
  }
  RunLibraryExports(const RunLibraryExports&) = delete;
  RunLibraryExports& operator=(const RunLibraryExports&) = delete;

  void* handle = nullptr;
  bool unloadOnly = false;
#define QRX_DECLARE_ENTRY(kind, result, name, params, args, missing) result(*name) params = nullptr;
  ZQLARUN_BOUND_ENTRIES(QRX_DECLARE_ENTRY)
#undef QRX_DECLARE_ENTRY
};
