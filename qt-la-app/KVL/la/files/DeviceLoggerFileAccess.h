#pragma once

#include "core/logger/LoggerFileAccess.h"

// The logger conversion's file functions bound to the device library
// through DeviceApi (reader index -1: the file reader, no device).
class DeviceLoggerFileAccess : public LoggerFileAccess {
 public:
  bool Init() override;
  bool ReadFile(const char* path) override;
  int ReadHeader(void* buffer, int size) override;
  int ReadUserParam(void* buffer, int length) override;
  bool SplitFileInfo(const char* path, int section, void* record32) override;
  bool SplitFileRead(const char* path, int section, void* buffer, int length) override;
  bool SetSplitBaseSize(int size) override;
  quint64 SplitFile(const char* path, const char* target, int section) override;
  bool Close() override;
};
