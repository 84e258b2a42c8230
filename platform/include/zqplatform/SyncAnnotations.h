#pragma once

// Tells a thread checker about a synchronisation it cannot see: a lock of a
// library that was not built for the checker (Debian's Qt) hands data from
// one thread to the next through atomics the checker does not watch. After
// taking such a lock call SyncAcquired, before giving it back SyncReleasing,
// both with the lock's address. Without a checker they do nothing.
namespace zqplatform {

void SyncAcquired(const void* object);
void SyncReleasing(const void* object);

}  // namespace zqplatform
