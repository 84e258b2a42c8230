#include "device/DeviceLibrary.h"

#include <zqplatform/Process.h>
#include <QLibrary>
#include <memory>

#include "device/DeviceApi.h"
#include "core/UserNotice.h"
#include "core/logging/cSystemLog.h"

uint64_t MainWindowNativeHandle = 0;
int DeviceFamily = 1;

namespace {

const char kPrimaryLibrary[] = "libZqLARunWL64.so";
const char kFallbackLibrary[] = "libZqLARunW64.so";
const int kLogLevel = 2;

std::unique_ptr<QLibrary> library;
QString libraryFolder;

void log(const char* text, int line) { WriteSystemLog(kLogLevel, text, line); }

}  // namespace

QString DeviceLibraryFolder() {
  if (!libraryFolder.isEmpty()) return libraryFolder;
  return QString::fromStdString(zqplatform::executableDirectory());
}

void SetDeviceLibraryFolder(const QString& folder) { libraryFolder = folder; }

bool InitDeviceLibrary() {
  log("Loading device driver library", __LINE__);
  if (library) return true;
  const QString folder = DeviceLibraryFolder() + '/';
  auto candidate = std::make_unique<QLibrary>(folder + kPrimaryLibrary);
  bool primary = candidate->load();
  if (!primary) {
    candidate = std::make_unique<QLibrary>(folder + kFallbackLibrary);
    if (!candidate->load()) {
      ShowUserNotice(UserNoticeKind::Critical, "QRX",
                     QString("The Program can't start because %1 is missing from your computer. Try "
                             "reinstalling the program to fix this problem.")
                         .arg(kFallbackLibrary));
      return false;
    }
  }
  library = std::move(candidate);
  log("Device driver library loaded", __LINE__);
  DeviceApi::Bind(*library, primary);
  if (DeviceApi::table.paSetSystemLogCallback) DeviceApi::table.paSetSystemLogCallback(&DeviceLogCallback);
  if (DeviceApi::table.Init) DeviceApi::table.Init(1);
  log("Preparing device manager", __LINE__);
  RunStartupDevicePass();
  return true;
}

void CloseDeviceLibrary() {
  if (DeviceApi::table.paClose) DeviceApi::table.paClose();
  if (DeviceApi::table.Close) DeviceApi::table.Close();
  // A library that stays loaded elsewhere in the process must not keep
  // calling into the log of a program that is shutting down.
  if (DeviceApi::table.paSetSystemLogCallback) DeviceApi::table.paSetSystemLogCallback(nullptr);
  DeviceApi::Clear();
  if (library) {
    library->unload();
    library.reset();
  }
}

void DeviceLogCallback(uint32_t level, const char* text, uint32_t line) {
  if (text) WriteSystemLog(static_cast<int>(level), QByteArray(text), static_cast<int>(line));
}
