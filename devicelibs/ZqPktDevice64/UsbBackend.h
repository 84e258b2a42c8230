#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// The USB manager (libZqUSBMng64.so) as the packet library reaches it: the
// library is loaded by absolute path from the program's folder (or its "lib"
// sub-folder), then from this library's own folder, never through a search
// path or the current directory, and its 26 entry points are bound by name.
namespace zqpkt {

using LogCallback = void (*)(unsigned, const char*, unsigned);

struct UsbFunctions {
  bool (*InitUSBMng)();
  bool (*CloseUSBMng)();
  int (*GetProcessIDCnt)();
  int (*GetDeviceInfo)(void*);
  bool (*RegProductID)(int);
  int (*GetRegProductID)();
  int (*GetDeviceCnt)();
  bool (*ConnectDev)(int, bool);
  bool (*IsConnect)(int);
  int (*GetUSBType)(int);
  int (*GetTestCode)(int, int, void*);
  bool (*SetTestCode)(int, int, void*);
  bool (*LoadFpgaFw)(int, const void*, int32_t);
  bool (*WriteCmd)(int, int32_t, int32_t);
  bool (*WriteData)(int, const void*, int32_t);
  bool (*ReadData)(int, void*, int32_t*);
  bool (*WriteEeprom)(int, int32_t, const void*, int32_t);
  bool (*ReadEeprom)(int, int32_t, void*, int32_t);
  bool (*ReadEepromEx)(int, void*);
  bool (*RW_TCA)(int, void*, int32_t, int32_t, int32_t, int32_t);
  bool (*WriteToCtrlEndPoint)(int, int, int, int, void*, int32_t);
  bool (*ReadFromCtrlEndPoint)(int, int, int, int, void*, int32_t*);
  void (*ClearLeakData)(int);
  int (*SetWaitTimeOut)(int, int32_t);
  bool (*SetFPGAMasterEnd)(int);
  void (*SetSystemLogCallback)(LogCallback);
};

class UsbBackend {
 public:
  static constexpr const char* kLibraryName = "libZqUSBMng64.so";
  static UsbBackend& instance();

  // 0 on success, -1 on failure (logged).
  int load();
  void unload();
  bool loaded() const { return handle_ != nullptr; }
  // The bound entry points; only valid while loaded().
  const UsbFunctions& fn() const { return functions_; }

 private:
  bool tryLoad(const std::string& path);
  bool bind();

  void* handle_ = nullptr;
  UsbFunctions functions_{};
};

}  // namespace zqpkt
