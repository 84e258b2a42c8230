#include "zqplatform/SharedMemory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace zqplatform {
namespace {

const std::string& ipcNamespace() {
  static const std::string value = [] {
    const char* text = std::getenv("ZQ_IPC_NAMESPACE");
    std::string clean;
    for (const char* p = text ? text : ""; *p && clean.size() < 64; ++p) {
      const char c = *p;
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
        clean += c;
    }
    return clean;
  }();
  return value;
}

}  // namespace

std::string SharedMemory::systemNameFor(const std::string& name) {
  std::string result = "/zq." + std::to_string(::geteuid());
  if (!ipcNamespace().empty()) result += "." + ipcNamespace();
  result += ".";
  for (char c : name) result += (c == '/' ? '_' : c);
  return result;
}

SharedMemory::SharedMemory(std::string name) : systemName_(systemNameFor(name)) {}

SharedMemory::~SharedMemory() { detach(); }

bool SharedMemory::create(size_t size) {
  detach();
  const int fd = ::shm_open(systemName_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    error_ = errno == EEXIST ? Error::AlreadyExists : Error::CreateFailed;
    return false;
  }
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    ::close(fd);
    ::shm_unlink(systemName_.c_str());
    error_ = Error::CreateFailed;
    return false;
  }
  void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (view == MAP_FAILED) {
    ::shm_unlink(systemName_.c_str());
    error_ = Error::MapFailed;
    return false;
  }
  data_ = view;
  size_ = size;
  error_ = Error::None;
  return true;
}

bool SharedMemory::attach(bool readOnly) {
  detach();
  const int fd = ::shm_open(systemName_.c_str(), readOnly ? O_RDONLY : O_RDWR, 0600);
  if (fd < 0) {
    error_ = errno == ENOENT ? Error::NotFound : Error::MapFailed;
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0) {
    ::close(fd);
    error_ = Error::PermissionDenied;
    return false;
  }
  if (info.st_size <= 0) {
    ::close(fd);
    error_ = Error::MapFailed;
    return false;
  }
  const size_t size = static_cast<size_t>(info.st_size);
  void* view = ::mmap(nullptr, size, readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (view == MAP_FAILED) {
    error_ = Error::MapFailed;
    return false;
  }
  data_ = view;
  size_ = size;
  error_ = Error::None;
  return true;
}

void SharedMemory::detach() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

void SharedMemory::remove(const std::string& name) { ::shm_unlink(systemNameFor(name).c_str()); }

namespace {

// POSIX shared-memory objects are the files of /dev/shm on Linux; ours are
// "zq.<uid>.<namespace>.<name>" (or "zq.<uid>.<name>" without a namespace,
// whose names hold no dot).
template <typename F>
void forEachNamespacedObject(F&& onObject) {
  const std::string prefix = "zq." + std::to_string(::geteuid()) + ".";
  DIR* dir = ::opendir("/dev/shm");
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    if (file.compare(0, prefix.size(), prefix) != 0) continue;
    const size_t dot = file.find('.', prefix.size());
    if (dot == std::string::npos || dot == prefix.size() || dot + 1 == file.size()) continue;
    onObject(file, file.substr(prefix.size(), dot - prefix.size()));
  }
  ::closedir(dir);
}

}  // namespace

std::vector<std::string> SharedMemory::namespacesInUse() {
  std::vector<std::string> spaces;
  forEachNamespacedObject([&](const std::string&, const std::string& space) {
    if (std::find(spaces.begin(), spaces.end(), space) == spaces.end()) spaces.push_back(space);
  });
  return spaces;
}

void SharedMemory::removeNamespace(const std::string& space) {
  if (space.empty()) return;
  std::vector<std::string> files;
  forEachNamespacedObject([&](const std::string& file, const std::string& of) {
    if (of == space) files.push_back(file);
  });
  for (const std::string& file : files) ::shm_unlink(("/" + file).c_str());
}

}  // namespace zqplatform
