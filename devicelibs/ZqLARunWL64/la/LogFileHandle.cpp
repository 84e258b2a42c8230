#include "la/LogFileHandle.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool LogFileHandle::OpenForWriting(const char* path) {
  Close();
  if (!path) return false;
  fd_ = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool LogFileHandle::OpenForReading(const char* path) {
  Close();
  if (!path) return false;
  fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

bool LogFileHandle::Close() {
  if (fd_ < 0) return false;
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0;
}

int64_t LogFileHandle::WriteAt(int64_t offset, const void* data, size_t bytes, bool* diskFull) {
  if (diskFull) *diskFull = false;
  if (fd_ < 0 || offset < 0) return -1;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pwrite(fd_, p + done, bytes - done, offset + static_cast<int64_t>(done));
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // No room on the volume, over the quota or over the file-size limit:
    // the same thing to a recording.
    const bool full = n == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
    if (done > 0) return static_cast<int64_t>(done);
    if (diskFull) *diskFull = full;
    return -1;
  }
  return static_cast<int64_t>(done);
}

int64_t LogFileHandle::ReadAt(int64_t offset, void* data, size_t bytes) {
  if (fd_ < 0 || offset < 0) return -1;
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pread(fd_, p + done, bytes - done, offset + static_cast<int64_t>(done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? static_cast<int64_t>(done) : -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool LogFileHandle::Rename(const char* from, const char* to) {
  return from && to && std::rename(from, to) == 0;
}

bool LogFileHandle::VolumeSpace(const char* path, uint64_t* total, uint64_t* free) {
  struct statvfs info {};
  if (!path || ::statvfs(path, &info) != 0) return false;
  if (total) *total = uint64_t(info.f_blocks) * info.f_frsize;
  // All free space, not only what this user may take.
  if (free) *free = uint64_t(info.f_bfree) * info.f_frsize;
  return true;
}
