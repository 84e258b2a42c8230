#pragma once

// The Linux form of a library's process-detach notification: `hook(arg)`
// runs when the module that calls this goes away, at exit or when the
// library is unloaded, whichever comes first, in the reverse order of
// registration together with the module's static destructors. Registered
// against the module itself, so that nothing of an unloaded library is
// called at exit.
namespace zqplatform {

bool runAtModuleUnload(void (*hook)(void*), void* arg);

}  // namespace zqplatform
