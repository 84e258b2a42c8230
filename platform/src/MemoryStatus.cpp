#include "zqplatform/MemoryStatus.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace zqplatform {

namespace {

// A "Name:   1234 kB" line of /proc/meminfo, in bytes.
uint64_t meminfoBytes(const char* name) {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  uint64_t result = 0;
  const size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      unsigned long long kb = 0;
      if (std::sscanf(line + length + 1, "%llu", &kb) == 1) result = uint64_t(kb) * 1024;
      break;
    }
  }
  std::fclose(f);
  return result;
}

}  // namespace

uint64_t availablePhysicalBytes() { return meminfoBytes("MemAvailable"); }

uint64_t totalPhysicalBytes() { return meminfoBytes("MemTotal"); }

uint64_t processWorkingSetBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long pages = 0, resident = 0;
  const bool ok = std::fscanf(f, "%llu %llu", &pages, &resident) == 2;
  std::fclose(f);
  const long pageSize = sysconf(_SC_PAGESIZE);
  return ok && pageSize > 0 ? uint64_t(resident) * uint64_t(pageSize) : 0;
}

void trimProcessMemory() { malloc_trim(0); }

}  // namespace zqplatform
