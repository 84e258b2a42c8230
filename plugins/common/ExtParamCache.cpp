#include "ExtParamCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace extparam {
namespace {

std::mutex Guard;
std::set<std::string>& OwnFiles() {
  static std::set<std::string> files;
  return files;
}
std::vector<std::string>& OwnFolders() {
  static std::vector<std::string> folders;
  return folders;
}

void RegisterExitCleanup() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(RemoveOwnFiles); });
}

// A folder we may use: a real directory (no link) of this user. created
// tells whether this call made it.
bool SafeFolder(const std::string& path, mode_t mode, bool* created) {
  *created = false;
  if (::mkdir(path.c_str(), mode) == 0) *created = true;
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

std::string Root() {
  std::error_code error;
  std::string temp = std::filesystem::temp_directory_path(error).string();
  if (error || temp.empty() || temp.size() > 259) temp = ".";
  if (temp.back() != '/') temp += '/';
  const std::string root = temp + "TelvoExtParam-" + std::to_string(::geteuid());
  bool created = false;
  if (!SafeFolder(root, 0700, &created)) return std::string();
  // Shared by this user's processes: it stays.
  return root + "/";
}

bool MakeOwnFolder(const std::string& path) {
  bool created = false;
  if (!SafeFolder(path, 0700, &created)) return false;
  if (created) {
    std::lock_guard<std::mutex> lock(Guard);
    OwnFolders().push_back(path);
  }
  return true;
}

}  // namespace

std::string ProcessFolder() {
  const std::string root = Root();
  if (root.empty()) return std::string();
  const std::string folder = root + std::to_string(::getpid());
  RegisterExitCleanup();
  return MakeOwnFolder(folder) ? folder + "/" : std::string();
}

std::string DescriptorFolder(const void* descriptor) {
  const std::string process = ProcessFolder();
  if (process.empty()) return std::string();
  char name[32];
  std::snprintf(name, sizeof name, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(descriptor)));
  const std::string folder = process + name;
  if (!MakeOwnFolder(folder) || !MakeOwnFolder(folder + "/read") || !MakeOwnFolder(folder + "/edit"))
    return std::string();
  return folder + "/";
}

bool WriteOwnFile(const std::string& path, const std::string& content) {
  RegisterExitCleanup();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  {
    std::lock_guard<std::mutex> lock(Guard);
    OwnFiles().insert(path);
  }
  const bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  if (std::fclose(file) != 0 || !ok) {
    RemoveOwnFile(path);
    return false;
  }
  return true;
}

bool RemoveOwnFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(Guard);
  if (OwnFiles().erase(path) == 0) return false;
  return std::remove(path.c_str()) == 0;
}

void RemoveOwnFiles() {
  std::lock_guard<std::mutex> lock(Guard);
  for (const std::string& path : OwnFiles()) std::remove(path.c_str());
  OwnFiles().clear();
  // Newest first. A folder this process created (inside the user's private
  // root) holds only what this process put there, such as the edit copies
  // a decoder saved: its plain files go, nothing recursive, no link is
  // followed.
  for (auto it = OwnFolders().rbegin(); it != OwnFolders().rend(); ++it) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*it, error)) {
      if (entry.is_symlink(error) || entry.is_regular_file(error)) std::remove(entry.path().c_str());
    }
    ::rmdir(it->c_str());
  }
  OwnFolders().clear();
}

}  // namespace extparam
