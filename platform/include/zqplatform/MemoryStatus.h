#pragma once

#include <cstdint>

// Memory figures of the machine and of this process, for the memory
// monitor. Each call reads the kernel's current figures; 0 means the figure
// could not be read.
namespace zqplatform {

// Physical memory that new allocations can still get without swapping.
uint64_t availablePhysicalBytes();
uint64_t totalPhysicalBytes();
// Resident set of this process (its working set).
uint64_t processWorkingSetBytes();
// Hands freed heap pages back to the system, the nearest form of emptying
// the working set; resident pages in use stay.
void trimProcessMemory();

}  // namespace zqplatform
