#include "zqplatform/ModuleUnload.h"

// Each module (the program, every shared library) has its own hidden
// handle; this code is linked into the module that registers.
extern "C" {
extern void* __dso_handle __attribute__((__visibility__("hidden")));
int __cxa_atexit(void (*function)(void*), void* arg, void* module);
}

namespace zqplatform {

bool runAtModuleUnload(void (*hook)(void*), void* arg) { return __cxa_atexit(hook, arg, &__dso_handle) == 0; }

}  // namespace zqplatform
