#include "zqplatform/SyncAnnotations.h"

// The checker's entry points, present only in a program built with it.
extern "C" void __tsan_acquire(void* address) __attribute__((weak));
extern "C" void __tsan_release(void* address) __attribute__((weak));

namespace zqplatform {

void SyncAcquired(const void* object) {
  if (__tsan_acquire) __tsan_acquire(const_cast<void*>(object));
}

void SyncReleasing(const void* object) {
  if (__tsan_release) __tsan_release(const_cast<void*>(object));
}

}  // namespace zqplatform
