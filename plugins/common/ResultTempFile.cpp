#include "ResultTempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "PluginMsgInfo.h"

namespace {

// Rows of several plug-ins, and several processes (QRX and the test
// programs ctest runs side by side), name their files at once: the process
// id and an atomic counter keep every name apart.
std::atomic<uint32_t> Counter{0};

bool CopyFolder(const std::string& folder, char* buffer, int32_t size) {
  if (size > 0) buffer[0] = 0;
  if (folder.empty()) return false;
  std::string text = folder;
  if (text.back() != '/') text += '/';
  if (int32_t(text.size()) >= size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

bool IsDirectory(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool CurrentFolderPath(char* buffer, int32_t size) {
  std::error_code error;
  return CopyFolder(std::filesystem::current_path(error).string(), buffer, size);
}

bool TempFolderPath(char* buffer, int32_t size) {
  std::error_code error;
  return CopyFolder(std::filesystem::temp_directory_path(error).string(), buffer, size);
}

bool UserTempFolderPath(char* buffer, int32_t size) {
  char base[260];
  if (!TempFolderPath(base, sizeof base)) return false;
  const std::string folder = std::string(base) + "qrx-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  // Only a real folder of this user, closed to others, takes the files: a
  // name planted by someone else (or a link) is refused.
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0) {
    if (size > 0) buffer[0] = 0;
    return false;
  }
  return CopyFolder(folder, buffer, size);
}

void AppendTempSubfolder(char* buffer, int32_t size) {
  const size_t length = std::strlen(buffer);
  const char separator = length ? buffer[length - 1] : '/';
  if (length && separator != '/' && separator != '\\') return;
  if (int64_t(length) + 27 >= std::min<int32_t>(size, 260)) return;
  std::string folder = std::string(buffer) + "Temp";
  if (!IsDirectory(folder.c_str())) ::mkdir(folder.c_str(), 0700);
  if (!IsDirectory(folder.c_str())) return;
  folder += separator;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
}

bool MakeResultTempFileName(char* buffer, int32_t size) {
  char folder[260] = {};
  if (!GetMsgInfo(kMsgWorkDirectory, folder) || !folder[0]) {
    // Without the host's folder the files go to this user's own temporary
    // folder, never to whatever the current directory happens to be.
    if (!UserTempFolderPath(folder, sizeof folder)) {
      if (size > 0) buffer[0] = 0;
      return false;
    }
  }
  char kept[260];
  std::memcpy(kept, folder, sizeof kept);
  AppendTempSubfolder(folder, sizeof folder);
  int fallbacks = 0;
  for (;;) {
    const uint32_t count = ++Counter;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    char name[1024];
    const int n = std::snprintf(name, sizeof name, "%sZq%ld_%lld_%ld.tmp", folder, long(::getpid()), ms, long(count));
    if (n > 0 && n <= 259) {
      if (::access(name, F_OK) != 0) {
        if (n >= size) break;
        std::memcpy(buffer, name, size_t(n) + 1);
        return true;
      }
      continue;
    }
    if (fallbacks == 0 && std::strcmp(folder, kept) != 0) {
      std::memcpy(folder, kept, sizeof folder);
    } else if (fallbacks <= 1 && TempFolderPath(folder, sizeof folder)) {
      fallbacks = 1;
    } else {
      break;
    }
    ++fallbacks;
  }
  if (size > 0) buffer[0] = 0;
  return false;
}
