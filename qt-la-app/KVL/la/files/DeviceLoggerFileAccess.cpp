#include "la/files/DeviceLoggerFileAccess.h"

#include "device/DeviceApi.h"

bool DeviceLoggerFileAccess::Init() { return DeviceApi::laLogInit(-1); }
bool DeviceLoggerFileAccess::ReadFile(const char* path) { return DeviceApi::laLogReadFile(path); }
int DeviceLoggerFileAccess::ReadHeader(void* buffer, int size) {
  return DeviceApi::laLogReadHeader(buffer, size);
}
int DeviceLoggerFileAccess::ReadUserParam(void* buffer, int length) {
  return DeviceApi::laLogReadUserParam(buffer, length);
}
bool DeviceLoggerFileAccess::SplitFileInfo(const char* path, int section, void* record32) {
  return DeviceApi::laLogSplitFileInfo(path, section, record32);
}
bool DeviceLoggerFileAccess::SplitFileRead(const char* path, int section, void* buffer, int length) {
  return DeviceApi::laLogSplitFileRead(path, section, buffer, length);
}
bool DeviceLoggerFileAccess::SetSplitBaseSize(int size) { return DeviceApi::laLogSetSplitBaseSize(size); }
quint64 DeviceLoggerFileAccess::SplitFile(const char* path, const char* target, int section) {
  return quint64(DeviceApi::laLogSplitFile(path, target, section));
}
bool DeviceLoggerFileAccess::Close() { return DeviceApi::laLogClose(-1); }
