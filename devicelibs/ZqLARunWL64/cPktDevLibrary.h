#pragma once

#include <QLibrary>
#include <cstddef>
#include <cstdint>

// The loader of the packet-device library libZqPktDevice64.so: the library
// and one pointer per entry point, null until resolved. It is loaded by
// explicit path, from the program's folder and else from this run library's
// own folder, never through the search path or the current directory.
class cPktDevLibrary : public QLibrary {
 public:
  using LogForwarder = void (*)(unsigned level, const char* text, unsigned callSite);

  cPktDevLibrary();
  cPktDevLibrary(const cPktDevLibrary&) = delete;
  cPktDevLibrary& operator=(const cPktDevLibrary&) = delete;

  // Loads and resolves every name; false (with errorString()) when the
  // library cannot be loaded.
  bool LoadAndResolve();

  bool (*InitUSBMng)() = nullptr;
  bool (*CloseUSBMng)() = nullptr;
  int (*GetProcessIDCnt)() = nullptr;
  int (*GetDeviceInfo)(void*) = nullptr;
  bool (*RegProductID)(int32_t) = nullptr;
  int (*GetRegProductID)() = nullptr;
  int (*GetDeviceCnt)() = nullptr;
  uint32_t (*ConnectDev)(int32_t, bool) = nullptr;
  int (*GetUSBType)(int32_t) = nullptr;
  int32_t (*GetModelID)(int32_t) = nullptr;
  bool (*GetSN)(int32_t, char*) = nullptr;
  int32_t (*GetTestCode)(int32_t, int32_t, void*) = nullptr;
  bool (*SetTestCode)(int32_t, int32_t, void*) = nullptr;
  bool (*LoadFpgaFw)(int32_t, const void*, int32_t) = nullptr;
  bool (*WriteCmd)(int32_t, int32_t, int32_t) = nullptr;
  bool (*WriteData)(int32_t, const void*, int32_t) = nullptr;
  bool (*ReadData)(int32_t, void*, int32_t*) = nullptr;
  bool (*IsConnect)(int32_t) = nullptr;
  bool (*ReadEeprom)(int32_t, int32_t, void*, int32_t) = nullptr;
  bool (*WriteEeprom)(int32_t, int32_t, const void*, int32_t) = nullptr;
  bool (*RW_TCA)(int32_t, void*, int32_t, uint8_t, int32_t, int32_t) = nullptr;
  bool (*WriteToCtrlEndPoint)(int32_t, uint8_t, uint16_t, uint16_t, void*, int32_t) = nullptr;
  bool (*ReadFromCtrlEndPoint)(int32_t, uint8_t, uint16_t, uint16_t, void*, int32_t*) = nullptr;
  bool (*ReadEepromEx)(int32_t, void*) = nullptr;
  void (*ClearLeakData)(int32_t) = nullptr;
  void (*SetWaitTimeOut)(int32_t, int32_t) = nullptr;
  bool (*SetFPGAMasterEnd)(int32_t) = nullptr;
  void (*SetSystemLogCallback)(LogForwarder) = nullptr;
  int32_t (*SendPktCmd)(int32_t, uint32_t, const void*, size_t, uint32_t*, void*, size_t*, int32_t) = nullptr;
  bool (*CancelPktResponse)(int32_t, int32_t) = nullptr;
  bool (*IsPktResponsePending)(int32_t, int32_t) = nullptr;
  int32_t (*WaitForPktResponse)(int32_t, const int32_t*, size_t, int32_t) = nullptr;
  int32_t (*DequeueEvent)(int32_t, uint32_t*, void*, uint32_t*, int32_t) = nullptr;

 private:
  template <typename T>
  void Resolve(const char* name, T& entry) {
    entry = reinterpret_cast<T>(resolve(name));
  }
};
