#include "zqplatform/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "zqplatform/SharedMemory.h"

namespace zqplatform {

NamedLock::NamedLock(std::string name) : systemName_(SharedMemory::systemNameFor(name)) {}

NamedLock::~NamedLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool NamedLock::open() {
  if (fd_ >= 0) return true;
  const int fd = ::shm_open(systemName_.c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool NamedLock::lock() {
  threadLock_.lock();
  if (!open()) {
    threadLock_.unlock();
    return false;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    threadLock_.unlock();
    return false;
  }
  return true;
}

void NamedLock::unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  threadLock_.unlock();
}

void NamedLock::remove(const std::string& name) { ::shm_unlink(SharedMemory::systemNameFor(name).c_str()); }

}  // namespace zqplatform
