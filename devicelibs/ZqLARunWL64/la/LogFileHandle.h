#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A logger file opened for writing or reading. Each call returns with its
// transfer done. Paths are byte strings handed to the system unchanged (a
// UTF-8 name and any other name alike), never searched for.
class LogFileHandle {
 public:
  LogFileHandle() = default;
  ~LogFileHandle() { Close(); }
  LogFileHandle(const LogFileHandle&) = delete;
  LogFileHandle& operator=(const LogFileHandle&) = delete;

  // Creates or truncates the file; other handles may read it meanwhile.
  bool OpenForWriting(const char* path);
  bool OpenForReading(const char* path);
  bool IsOpen() const { return fd_ >= 0; }
  // True when the handle was open and closed cleanly.
  bool Close();

  // Writes the bytes at the offset. Returns the bytes written (possibly
  // fewer than asked when the disk filled up), or -1 with `diskFull` set
  // when nothing more fits on the file's volume (or under the process's
  // file-size limit), or -1 for any other error.
  int64_t WriteAt(int64_t offset, const void* data, size_t bytes, bool* diskFull);
  // Reads up to bytes at the offset; fewer at the end of the file; -1 on error.
  int64_t ReadAt(int64_t offset, void* data, size_t bytes);

  static bool Rename(const char* from, const char* to);
  // Total and free bytes of the volume holding path; false when the query fails.
  static bool VolumeSpace(const char* path, uint64_t* total, uint64_t* free);

 private:
  int fd_ = -1;
};
