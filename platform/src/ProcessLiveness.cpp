#include "zqplatform/ProcessLiveness.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zqplatform {
namespace {

// Reads /proc/<pid>/stat; the command name in parentheses may itself hold
// spaces and parentheses, so fields are counted from the last ')'.
bool readStat(int64_t pid, char* state, uint64_t* startTime) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%lld/stat", static_cast<long long>(pid));
  FILE* file = std::fopen(path, "r");
  if (!file) return false;
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, file);
  std::fclose(file);
  buffer[n] = 0;
  const char* close = std::strrchr(buffer, ')');
  if (!close) return false;
  // Fields after the name: 3 state ... 22 starttime.
  const char* p = close + 1;
  int field = 2;
  while (*p && field < 22) {
    while (*p == ' ') ++p;
    ++field;
    if (field == 3 && state) *state = *p;
    if (field == 22) {
      if (startTime) *startTime = std::strtoull(p, nullptr, 10);
      return true;
    }
    while (*p && *p != ' ') ++p;
  }
  return false;
}

}  // namespace

bool isProcessAlive(int64_t pid) {
  if (pid <= 0 || pid > 0x7FFFFFFF) return false;
  if (pid == static_cast<int64_t>(::getpid())) return true;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  char state = 0;
  if (readStat(pid, &state, nullptr) && (state == 'Z' || state == 'X')) return false;
  return true;
}

int32_t processStartTag(int64_t pid) {
  if (pid <= 0 || pid > 0x7FFFFFFF) return 0;
  uint64_t start = 0;
  char state = 0;
  if (!readStat(pid, &state, &start)) return 0;
  const uint32_t high = static_cast<uint32_t>(start >> 32);
  const uint32_t low = static_cast<uint32_t>(start);
  if (high == low) return 1;
  return static_cast<int32_t>(high ^ low);
}

}  // namespace zqplatform
