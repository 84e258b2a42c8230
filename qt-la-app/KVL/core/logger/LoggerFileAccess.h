#pragma once

#include <QtGlobal>

// The device library's logger-file functions as the logger conversion
// uses them (the application core reaches no device library itself: the
// caller binds these to DeviceApi, tests to a stand-in). Paths are UTF-8;
// a null path closes the open file.
class LoggerFileAccess {
 public:
  virtual ~LoggerFileAccess() = default;
  virtual bool Init() = 0;  // a fresh file reader
  virtual bool ReadFile(const char* path) = 0;
  virtual int ReadHeader(void* buffer, int size) = 0;  // bytes copied
  virtual int ReadUserParam(void* buffer, int length) = 0;
  virtual bool SplitFileInfo(const char* path, int section, void* record32) = 0;
  // The first length data bytes of a section; true when all came.
  virtual bool SplitFileRead(const char* path, int section, void* buffer, int length) = 0;
  virtual bool SetSplitBaseSize(int size) = 0;
  // Data bytes of the section written to target; 0 or all ones on failure
  // (all ones: the target's disk has too little room).
  virtual quint64 SplitFile(const char* path, const char* target, int section) = 0;
  virtual bool Close() = 0;
};
