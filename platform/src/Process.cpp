#include "zqplatform/Process.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace zqplatform {

uint32_t currentProcessId() { return static_cast<uint32_t>(::getpid()); }

std::string currentUserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result)
    return result->pw_name;
  return {};
}

std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return ".";
  std::string full(path, static_cast<size_t>(n));
  const auto slash = full.rfind('/');
  return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

}  // namespace zqplatform
