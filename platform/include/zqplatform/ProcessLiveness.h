#pragma once

#include <cstdint>

// Whether a process still runs, and a tag that tells a reused process id from
// the process that first had it (the Linux forms of OpenProcess with
// GetExitCodeProcess and GetProcessTimes).
namespace zqplatform {

// False for pid <= 0 and for processes that ended (zombies included); true
// for the own pid and for processes of other users that exist.
bool isProcessAlive(int64_t pid);

// 0 for pid <= 0 or an unreadable process; otherwise the process start time
// (clock ticks since boot) folded to 32 bits: high word XOR low word, or 1
// when the two words are equal.
int32_t processStartTag(int64_t pid);

}  // namespace zqplatform
