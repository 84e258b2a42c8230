// The laLog exports: recording on a slot's device (through its
// controller's logger) and, with slot -1 or no slot, reading, inspecting
// and splitting finished files through the root's file logger.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cDeviceTable.h"
#include "la/cLALogger.h"
#include "la/cLaRun.h"

namespace {

constexpr int32_t kFileLoggerSlot = -1;

cLALogger* fileLogger() {
  cDeviceTable* root = runroot::Root();
  return root ? root->FileLogger() : nullptr;
}

// The folder that stands for a drive letter here: C is the system root,
// any other letter a volume mounted at /mnt/<letter>.
std::string driveRoot(int32_t letter) {
  if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
  if (letter < 'A' || letter > 'Z') return {};
  if (letter == 'C') return "/";
  const std::string path = std::string("/mnt/") + static_cast<char>(letter - 'A' + 'a');
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? path : std::string();
}

int32_t mebibytes(uint64_t bytes) { return static_cast<int32_t>(std::min<uint64_t>(bytes >> 20, INT32_MAX)); }

}  // namespace

bool laLogInit(int32_t slot) {
  if (slot == kFileLoggerSlot) {
    cDeviceTable* root = runroot::Root();
    if (!root) return false;
    root->ResetFileLogger(true);
    return true;
  }
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->LaRun().logger.LoggerInit();
}

bool laLogClose(int32_t slot) {
  if (slot == kFileLoggerSlot) {
    cDeviceTable* root = runroot::Root();
    if (!root || !root->FileLogger()) return false;
    root->ResetFileLogger(false);
    return true;
  }
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->LaRun().logger.LoggerClose();
}

bool laLogStart(int32_t slot, const char* folder, const void* parameters, int32_t length, char* path,
                int32_t pathSize, uint64_t splitSize) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller &&
         controller->LaRun().logger.LoggerStart(folder, parameters, length, path, pathSize, splitSize);
}

bool laLogStop(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->LaRun().logger.LoggerStop();
}

bool laLogCancel(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  cLALogger* logger = controller ? controller->LaRun().logger.Logger() : nullptr;
  return logger && logger->CancelLogging();
}

int32_t laLogGetInfo(int32_t slot, void* header) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  cLALogger* logger = controller ? controller->LaRun().logger.Logger() : nullptr;
  if (!logger) return 0;
  if (header) {
    const LALogHeader copy = logger->Header();
    std::memcpy(header, copy.bytes, LALogHeader::kSize);
  }
  return logger->GetState();
}

int32_t laLogGetError(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  cLALogger* logger = controller ? controller->LaRun().logger.Logger() : nullptr;
  return logger ? logger->Error() : 0;
}

bool laLogGetDiskInfo(int32_t slot, int32_t drive, int32_t* totalMiB, int32_t* freeMiB) {
  if (!runroot::ControllerOf(slot)) return false;
  const std::string root = driveRoot(drive);
  uint64_t total = 0, free = 0;
  if (root.empty() || !LogFileHandle::VolumeSpace(root.c_str(), &total, &free)) return false;
  if (totalMiB) *totalMiB = mebibytes(total);
  if (freeMiB) *freeMiB = mebibytes(free);
  return true;
}

bool laLogReadFile(const char* path) {
  cLALogger* logger = fileLogger();
  return logger && logger->OpenForReading(path);
}

int32_t laLogReadHeader(void* header, int32_t size) {
  cLALogger* logger = fileLogger();
  return logger ? logger->ReadHeader(header, size) : 0;
}

int32_t laLogReadUserParam(void* buffer, int32_t size) {
  cLALogger* logger = fileLogger();
  return logger ? logger->ReadUserParameters(buffer, size) : 0;
}

int32_t laLogReadData(void* buffer, int32_t bytes) {
  cLALogger* logger = fileLogger();
  return logger ? logger->ReadLogData(buffer, bytes) : 0;
}

bool laLogSetSplitBaseSize(int32_t size) {
  cLALogger* logger = fileLogger();
  return logger && logger->SetSplitBaseSize(size);
}

int64_t laLogSplitFile(const char* source, const char* target, int32_t section) {
  cLALogger* logger = fileLogger();
  return logger ? logger->SplitSection(source, target, section) : 0;
}

bool laLogSplitFileInfo(const char* path, int32_t section, void* out) {
  cLALogger* logger = fileLogger();
  return logger && logger->SectionInfo(path, section, out);
}

bool laLogSplitFileRead(const char* path, int32_t section, void* out, int32_t bytes) {
  cLALogger* logger = fileLogger();
  return logger && logger->SectionRead(path, section, out, bytes);
}
