#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "packet/SimPacketCommands.h"
#include "zqplatform/Process.h"

namespace {

std::mutex logMutex;
std::vector<std::string> libraryLog;
void collectLog(uint32_t, const char* text, uint32_t) {
  std::lock_guard<std::mutex> lock(logMutex);
  libraryLog.emplace_back(text ? text : "");
}
bool logged(const std::string& part) {
  std::lock_guard<std::mutex> lock(logMutex);
  for (const auto& line : libraryLog)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A host of the run library as the packet road uses it: Init(11) in front
// of one simulated packet analyzer.
struct PacketRoadHost {
  PacketRoadHost() {
    ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
    ::setenv("ZQ_SIM_MODEL", "600", 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    ::setenv("ZQ_IPC_NAMESPACE", ("road" + std::to_string(::getpid())).c_str(), 1);
    const char* binDir = std::getenv("QRX_BIN_DIR");
    const std::string bin = binDir ? binDir : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((bin + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    bind(Init, "Init");
    bind(Close, "Close");
    bind(paSetSystemLogCallback, "paSetSystemLogCallback");
    bind(paDevQueryCnt, "paDevQueryCnt");
    bind(paConnectDev, "paConnectDev");
    bind(paDisConnectDev, "paDisConnectDev");
    bind(Px_Init, "Px_Init");
    bind(Px_Close, "Px_Close");
    bind(Px_Read, "Px_Read");
    bind(Px_Write, "Px_Write");
    bind(Px_DequeueEvent, "Px_DequeueEvent");
    paSetSystemLogCallback(&collectLog);
  }
  ~PacketRoadHost() {
    if (!handle) return;
    if (initialised) Close();
    paSetSystemLogCallback(nullptr);
    ::dlclose(handle);
    const std::string prefix =
        "zq." + std::to_string(::geteuid()) + ".road" + std::to_string(::getpid()) + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
      if (entry.path().filename().string().rfind(prefix, 0) == 0)
        std::filesystem::remove(entry.path(), error);
  }
  template <typename F>
  void bind(F& f, const char* name) {
    f = reinterpret_cast<F>(::dlsym(handle, name));
  }

  void* handle = nullptr;
  bool initialised = false;
  bool (*Init)(int32_t) = nullptr;
  bool (*Close)() = nullptr;
  void (*paSetSystemLogCallback)(void (*)(uint32_t, const char*, uint32_t)) = nullptr;
  int32_t (*paDevQueryCnt)() = nullptr;
  bool (*paConnectDev)(int32_t, int32_t, int32_t) = nullptr;
  bool (*paDisConnectDev)(int32_t, bool) = nullptr;
  bool (*Px_Init)(int32_t) = nullptr;
  bool (*Px_Close)(int32_t) = nullptr;
  int32_t (*Px_Read)(int32_t, int32_t, uint32_t*, int32_t, uint32_t*) = nullptr;
  int32_t (*Px_Write)(int32_t, uint32_t*, int32_t, uint32_t*) = nullptr;
  int32_t (*Px_DequeueEvent)(int32_t, uint64_t, uint64_t, uint64_t, int32_t) = nullptr;
};

TEST(PxRoad, TheRunLibraryUnderInitElevenCommandsThePacketAnalyzer) {
  PacketRoadHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_NE(host.Px_DequeueEvent, nullptr);
  ASSERT_TRUE(host.Init(11));
  host.initialised = true;
  ASSERT_EQ(host.paDevQueryCnt(), 1);
  uint32_t serial = 0;
  uint32_t command[8] = {simanalyzer::kSimCmdEmitEvent, 20, 0, 6, 7, 8, 0, 0x5A5A5A5A};
  EXPECT_EQ(host.Px_Write(0, command, sizeof(command), &serial), -1) << "not connected yet";

  ASSERT_TRUE(host.paConnectDev(0, 0, 11)) << "the PS answers its PING";
  EXPECT_TRUE(host.Px_Init(0));
  ASSERT_EQ(host.Px_Write(0, command, sizeof(command), &serial), 0);
  uint32_t topics[3] = {};
  uint8_t payload[8] = {};
  uint32_t length = sizeof(payload);
  ASSERT_EQ(host.Px_DequeueEvent(0, reinterpret_cast<uintptr_t>(topics), reinterpret_cast<uintptr_t>(payload),
                                 reinterpret_cast<uintptr_t>(&length), 3000),
            1);
  EXPECT_EQ(topics[0], 6u);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(payload[3], 0x5A);

  // The answer record of the written command, taken by its serial.
  uint32_t record[16] = {};
  int32_t n = -1;
  for (int i = 0; i < 300 && n < 0; ++i) {
    n = host.Px_Read(0, 128, record, sizeof(record), &serial);
    if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(n, 20);
  EXPECT_EQ(record[0], 0x45525850u);
  EXPECT_EQ(record[1], simanalyzer::kSimCmdEmitEvent);
  EXPECT_EQ(record[3], serial);
  EXPECT_EQ(record[4], 0u);

  EXPECT_TRUE(host.Px_Close(0));
  EXPECT_TRUE(host.paDisConnectDev(0, false));
  EXPECT_EQ(host.Px_Write(0, command, sizeof(command), &serial), -1);
  EXPECT_FALSE(logged("no response from PS"));
}

// A packet analyzer that sends nothing back: the PS start-up gives up
// after its firmware and 50 more PINGs, and the device ends closed.
TEST(PxRoad, APsThatNeverAnswersFailsTheConnection) {
  ::setenv("ZQ_SIM_FAULTS", "stall", 1);
  PacketRoadHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(host.Init(11));
  host.initialised = true;
  ASSERT_EQ(host.paDevQueryCnt(), 1);
  EXPECT_FALSE(host.paConnectDev(0, 0, 11));
  EXPECT_TRUE(logged("Device 0: no response from PS, treat connect as failed"));
  uint32_t serial = 0;
  uint32_t ping[3] = {0x8000000C, 0, 0};
  EXPECT_EQ(host.Px_Write(0, ping, sizeof(ping), &serial), -1) << "not connected";
  ::unsetenv("ZQ_SIM_FAULTS");
}

}  // namespace
