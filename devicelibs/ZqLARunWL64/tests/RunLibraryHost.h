#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "zqplatform/Process.h"

// The run library loaded by path the way QRX loads it, with the exports
// an LA capture host calls.
struct RunLibraryHost {
  RunLibraryHost() {
    const char* bin = std::getenv("QRX_BIN_DIR");
    const std::string folder = bin ? bin : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((folder + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    bind("Init", Init);
    bind("Close", Close);
    bind("paDevQueryCnt", paDevQueryCnt);
    bind("paConnectDev", paConnectDev);
    bind("paDisConnectDev", paDisConnectDev);
    bind("paSetDemoModel", paSetDemoModel);
    bind("paQueryDemoModel", paQueryDemoModel);
    bind("paEnableDL_FW", paEnableDL_FW);
    bind("paDevGetModelInfo", paDevGetModelInfo);
    bind("paSelectProtocol", paSelectProtocol);
    bind("paSetSampleRate", paSetSampleRate);
    bind("paSetChMaskLo", paSetChMaskLo);
    bind("paSetGlitchFilter", paSetGlitchFilter);
    bind("paSendCmd", paSendCmd);
    bind("laSetTrigPos", laSetTrigPos);
    bind("laRun", laRun);
    bind("laStop", laStop);
    bind("laStopEx", laStopEx);
    bind("laGetStatus", laGetStatus);
    bind("laRead", laRead);
    bind("laReadFWInfo", laReadFWInfo);
    bind("paReadThread", paReadThread);
    bind("paReadThreadInfo", paReadThreadInfo);
    bind("paReadThreadStatus", paReadThreadStatus);
    bind("laLogInit", laLogInit);
    bind("laLogStart", laLogStart);
    bind("laLogStop", laLogStop);
    bind("laLogClose", laLogClose);
    bind("laLogGetInfo", laLogGetInfo);
    bind("laLogGetError", laLogGetError);
    bind("laLogReadFile", laLogReadFile);
    bind("laLogReadHeader", laLogReadHeader);
    bind("laLogReadData", laLogReadData);
  }
  ~RunLibraryHost() {
    if (!handle) return;
    Close();
    ::dlclose(handle);
  }
  template <typename T>
  void bind(const char* name, T& entry) {
    entry = reinterpret_cast<T>(::dlsym(handle, name));
    ASSERT_NE(entry, nullptr) << name;
  }

  void* handle = nullptr;
  bool (*Init)(int32_t) = nullptr;
  bool (*Close)() = nullptr;
  int32_t (*paDevQueryCnt)() = nullptr;
  bool (*paConnectDev)(int32_t, int32_t, int32_t) = nullptr;
  bool (*paDisConnectDev)(int32_t, bool) = nullptr;
  bool (*paSetDemoModel)(int32_t, int32_t, int32_t) = nullptr;
  int32_t (*paQueryDemoModel)(int32_t, char*, int32_t) = nullptr;
  bool (*paEnableDL_FW)(bool) = nullptr;
  bool (*paDevGetModelInfo)(int32_t, int32_t, void*, int32_t) = nullptr;
  bool (*paSelectProtocol)(int32_t, uint32_t) = nullptr;
  bool (*paSetSampleRate)(int32_t, uint64_t) = nullptr;
  bool (*paSetChMaskLo)(int32_t, uint64_t) = nullptr;
  bool (*paSetGlitchFilter)(int32_t, uint64_t, int32_t, int32_t) = nullptr;
  bool (*paSendCmd)(int32_t, int32_t, void*, int32_t) = nullptr;
  bool (*laSetTrigPos)(int32_t, int32_t, uint32_t) = nullptr;
  bool (*laRun)(int32_t) = nullptr;
  bool (*laStop)(int32_t) = nullptr;
  bool (*laStopEx)(int32_t, bool, bool) = nullptr;
  bool (*laGetStatus)(int32_t, int32_t*) = nullptr;
  int32_t (*laRead)(int32_t, uint32_t*, int32_t) = nullptr;
  int32_t (*laReadFWInfo)(int32_t, void*, int32_t) = nullptr;
  uint64_t (*paReadThread)(int32_t, void*, uint64_t, bool, int32_t) = nullptr;
  uint64_t (*paReadThreadInfo)(int32_t, uint64_t*, uint64_t*, uint64_t*) = nullptr;
  int32_t (*paReadThreadStatus)(int32_t, uint64_t*) = nullptr;
  bool (*laLogInit)(int32_t) = nullptr;
  bool (*laLogStart)(int32_t, const char*, const void*, int32_t, char*, int32_t, uint64_t) = nullptr;
  bool (*laLogStop)(int32_t) = nullptr;
  bool (*laLogClose)(int32_t) = nullptr;
  int32_t (*laLogGetInfo)(int32_t, void*) = nullptr;
  int32_t (*laLogGetError)(int32_t) = nullptr;
  bool (*laLogReadFile)(const char*) = nullptr;
  int32_t (*laLogReadHeader)(void*, int32_t) = nullptr;
  int32_t (*laLogReadData)(void*, int32_t) = nullptr;
};
