#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QLibrary;

// The run library's binding of the firmware pack reader libZqDataMng64.so:
// the loader and one pointer per resolved name (null until resolved). The
// reader is loaded by explicit path, from the program's folder and else
// from this library's own folder, never through the search path or the
// current directory.
struct FwPackLibrary {
  FwPackLibrary();
  ~FwPackLibrary();
  FwPackLibrary(const FwPackLibrary&) = delete;
  FwPackLibrary& operator=(const FwPackLibrary&) = delete;

  std::unique_ptr<QLibrary> library;
  int (*FW_Init)(const char*) = nullptr;
  int (*FW_Close)() = nullptr;
  int (*FW_GetModeNum)() = nullptr;
  uint32_t (*FW_GetUniqueID)(int) = nullptr;
  int (*FW_GetIndex)(uint32_t) = nullptr;
  int (*FW_GetName)(int, char*) = nullptr;
  int (*FW_GetCode)(int, uint8_t*) = nullptr;
  int (*FW_GetCodeSize)(int) = nullptr;
  int (*FW_GetDemoData)(int, uint8_t*) = nullptr;
  int (*FW_GetDemoSize)(int) = nullptr;
  int (*FW_GetType)(int) = nullptr;
  int (*FW_GetNomalFreq)(int, uint32_t*) = nullptr;
  int (*FW_GetNomalFreqSize)(int) = nullptr;
  int (*FW_GetNomalChMode)(int, char*) = nullptr;
  int (*FW_GetNomalChModeSize)(int) = nullptr;
  int (*FW_GetTrFreq)(int, uint32_t*) = nullptr;
  int (*FW_GetTrFreqSize)(int) = nullptr;
  int (*FW_GetTrChMode)(int, char*) = nullptr;
  int (*FW_GetTrChModeSize)(int) = nullptr;
  int (*FW_GetTrigList)(int, const char**) = nullptr;
  int (*FW_GetTrigListSize)(int) = nullptr;
  int (*FW_GetFWFileFullPath)(char*) = nullptr;
  void (*Init)() = nullptr;
  void (*Close)() = nullptr;
};

// Pack file of a family argument of Init: 1 "QwFwPack.bin", 3 "VnFwPack.bin",
// 4 "MSFwPack.bin", 11 "PXFwPack.bin", any other "LAFwPack.bin".
const char* PackFileForFamily(int family);
constexpr const char* kMixedSignalFallbackPack = "MS3FwPack.bin";

// Loads and resolves the reader, then calls its Init. False when it cannot
// be loaded or the wrapper already holds a loaded library.
bool LoadFwPackLibrary(FwPackLibrary& wrapper);
// Calls Close when resolved, unloads, clears every pointer. Returns false.
bool UnloadFwPackLibrary(FwPackLibrary& wrapper);

// Folder of the shared object holding this run library ("" when unknown).
std::string RunLibraryFolder();
