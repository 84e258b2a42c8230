#include "UsbBackend.h"

#include <dlfcn.h>

#include <cstring>

#include "DiagnosticLog.h"
#include "zqplatform/Process.h"

namespace zqpkt {
namespace {

std::string ownModuleFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ownModuleFolder), &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos || path[0] != '/' ? std::string() : path.substr(0, slash);
}

}  // namespace

UsbBackend& UsbBackend::instance() {
  static UsbBackend backend;
  return backend;
}

bool UsbBackend::tryLoad(const std::string& path) {
  if (path.empty() || path[0] != '/' || path.size() >= 4096) return false;
  LogLine("ZqPktDevice: trying to load %s", path.c_str());
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) LogLine("ZqPktDevice: loaded backend from %s", path.c_str());
  return handle_ != nullptr;
}

int UsbBackend::load() {
  if (handle_) return 0;
  const std::string folders[2] = {zqplatform::executableDirectory(), ownModuleFolder()};
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    if (tryLoad(folder + "/" + kLibraryName) || tryLoad(folder + "/lib/" + kLibraryName)) break;
  }
  if (!handle_) {
    LogLine("ZqPktDevice: could not load backend library %s", kLibraryName);
    const char* error = ::dlerror();
    LogLine("ZqPktDevice: %s", error ? error : "no load error");
    return -1;
  }
  return bind() ? 0 : -1;
}

bool UsbBackend::bind() {
  struct Entry {
    const char* name;
    void** slot;
    bool required;
  };
  UsbFunctions& f = functions_;
  const Entry table[] = {
      {"InitUSBMng", reinterpret_cast<void**>(&f.InitUSBMng), true},
      {"CloseUSBMng", reinterpret_cast<void**>(&f.CloseUSBMng), true},
      {"GetProcessIDCnt", reinterpret_cast<void**>(&f.GetProcessIDCnt), true},
      {"GetDeviceInfo", reinterpret_cast<void**>(&f.GetDeviceInfo), true},
      {"RegProductID", reinterpret_cast<void**>(&f.RegProductID), true},
      {"GetRegProductID", reinterpret_cast<void**>(&f.GetRegProductID), true},
      {"GetDeviceCnt", reinterpret_cast<void**>(&f.GetDeviceCnt), true},
      {"ConnectDev", reinterpret_cast<void**>(&f.ConnectDev), true},
      {"IsConnect", reinterpret_cast<void**>(&f.IsConnect), true},
      {"GetUSBType", reinterpret_cast<void**>(&f.GetUSBType), true},
      {"GetTestCode", reinterpret_cast<void**>(&f.GetTestCode), true},
      {"SetTestCode", reinterpret_cast<void**>(&f.SetTestCode), true},
      {"LoadFpgaFw", reinterpret_cast<void**>(&f.LoadFpgaFw), true},
      {"WriteCmd", reinterpret_cast<void**>(&f.WriteCmd), true},
      {"WriteData", reinterpret_cast<void**>(&f.WriteData), true},
      {"ReadData", reinterpret_cast<void**>(&f.ReadData), true},
      {"WriteEeprom", reinterpret_cast<void**>(&f.WriteEeprom), true},
      {"ReadEeprom", reinterpret_cast<void**>(&f.ReadEeprom), true},
      {"ReadEepromEx", reinterpret_cast<void**>(&f.ReadEepromEx), true},
      {"RW_TCA", reinterpret_cast<void**>(&f.RW_TCA), true},
      {"WriteToCtrlEndPoint", reinterpret_cast<void**>(&f.WriteToCtrlEndPoint), true},
      {"ReadFromCtrlEndPoint", reinterpret_cast<void**>(&f.ReadFromCtrlEndPoint), true},
      {"ClearLeakData", reinterpret_cast<void**>(&f.ClearLeakData), true},
      {"SetWaitTimeOut", reinterpret_cast<void**>(&f.SetWaitTimeOut), true},
      {"SetFPGAMasterEnd", reinterpret_cast<void**>(&f.SetFPGAMasterEnd), true},
      {"SetSystemLogCallback", reinterpret_cast<void**>(&f.SetSystemLogCallback), false},
  };
  static_assert(sizeof(table) / sizeof(table[0]) == 26, "the USB manager has 26 entry points");
  for (const Entry& entry : table) {
    *entry.slot = ::dlsym(handle_, entry.name);
    if (!*entry.slot && entry.required) {
      LogLine("ZqPktDevice: missing symbol %s", entry.name);
      unload();
      return false;
    }
  }
  return true;
}

void UsbBackend::unload() {
  functions_ = UsbFunctions{};
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace zqpkt
