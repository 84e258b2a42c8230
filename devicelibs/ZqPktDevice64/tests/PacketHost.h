#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zqplatform/Process.h"

// The packet library as the run library uses it (loaded by path, bound by
// name) in front of one simulated packet analyzer (model 600). The
// environment is set before loading, since the libraries read it once.
struct PacketHost {
  explicit PacketHost(const std::string& logFile = std::string(),
                      const std::string& dumpDir = std::string()) {
    ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
    ::setenv("ZQ_SIM_MODEL", "600", 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    ::setenv("ZQ_IPC_NAMESPACE", ("k" + std::to_string(::getpid())).c_str(), 1);
    if (!logFile.empty()) ::setenv("ZQPKT_LOGFILE", logFile.c_str(), 1);
    if (!dumpDir.empty()) ::setenv("ZQPKT_DUMPDIR", dumpDir.c_str(), 1);
    const char* binDir = std::getenv("QRX_BIN_DIR");
    const std::string bin = binDir ? binDir : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((bin + "/libZqPktDevice64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    bind(Init, "Init");
    bind(Deinit, "Deinit");
    bind(ConnectDev, "ConnectDev");
    bind(GetDeviceCnt, "GetDeviceCnt");
    bind(IsConnect, "IsConnect");
    bind(WriteData, "WriteData");
    bind(ReadData, "ReadData");
    bind(SetWaitTimeOut, "SetWaitTimeOut");
    bind(LoadFpgaFw, "LoadFpgaFw");
    bind(SendPktCmd, "SendPktCmd");
    bind(WaitForPktResponse, "WaitForPktResponse");
    bind(IsPktResponsePending, "IsPktResponsePending");
    bind(CancelPktResponse, "CancelPktResponse");
    bind(DequeueEvent, "DequeueEvent");
    bind(GetTestCode, "GetTestCode");
  }
  ~PacketHost() {
    if (!handle) return;
    if (connected) Deinit();
    ::dlclose(handle);
    const std::string prefix = "zq." + std::to_string(::geteuid()) + ".k" + std::to_string(::getpid()) + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
      if (entry.path().filename().string().rfind(prefix, 0) == 0)
        std::filesystem::remove(entry.path(), error);
  }

  // Init, connect USB index 0; the device id or 0.
  int32_t connect() {
    if (!handle || !Init()) return 0;
    connected = true;
    if (GetDeviceCnt() < 1) return 0;
    device = static_cast<int32_t>(ConnectDev(0, true));
    return device;
  }

  // Sends a command and waits for its answer; the status or -1.
  int64_t call(uint32_t id, const void* data, size_t size, void* answer = nullptr,
               size_t* answerSize = nullptr, int32_t timeoutMs = 3000) {
    uint32_t status = 0xFFFFFFFF;
    const int32_t serial = SendPktCmd(device, id, data, size, &status, answer, answerSize, timeoutMs);
    if (serial <= 0) return -1;
    if (WaitForPktResponse(device, &serial, 1, timeoutMs) != serial) {
      CancelPktResponse(device, serial);
      return -1;
    }
    return status;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  template <typename F>
  void bind(F& f, const char* name) {
    f = reinterpret_cast<F>(::dlsym(handle, name));
  }

  void* handle = nullptr;
  bool connected = false;
  int32_t device = 0;
  bool (*Init)() = nullptr;
  bool (*Deinit)() = nullptr;
  uint32_t (*ConnectDev)(int32_t, bool) = nullptr;
  int (*GetDeviceCnt)() = nullptr;
  bool (*IsConnect)(int32_t) = nullptr;
  bool (*WriteData)(int32_t, const void*, int32_t) = nullptr;
  bool (*ReadData)(int32_t, void*, int32_t*) = nullptr;
  void (*SetWaitTimeOut)(int32_t, int32_t) = nullptr;
  bool (*LoadFpgaFw)(int32_t, const void*, int32_t) = nullptr;
  int32_t (*SendPktCmd)(int32_t, uint32_t, const void*, size_t, uint32_t*, void*, size_t*, int32_t) = nullptr;
  int32_t (*WaitForPktResponse)(int32_t, const int32_t*, size_t, int32_t) = nullptr;
  bool (*IsPktResponsePending)(int32_t, int32_t) = nullptr;
  bool (*CancelPktResponse)(int32_t, int32_t) = nullptr;
  int32_t (*DequeueEvent)(int32_t, uint32_t*, void*, uint32_t*, int32_t) = nullptr;
  int32_t (*GetTestCode)(int32_t, int32_t, void*) = nullptr;
};
