#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "packet/SimPacketCommands.h"
#include "px/PxExports.h"
#include "px/cPxCtrl.h"
#include "zqplatform/Process.h"

namespace {

using zqpx::cPxCtrl;

// The packet library from build/bin in front of one simulated packet
// analyzer, bound the way the run library binds it.
struct SimPacketLibrary {
  SimPacketLibrary() {
    ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
    ::setenv("ZQ_SIM_MODEL", "600", 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    ::setenv("ZQ_IPC_NAMESPACE", ("x" + std::to_string(::getpid())).c_str(), 1);
    const char* binDir = std::getenv("QRX_BIN_DIR");
    const std::string bin = binDir ? binDir : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((bin + "/libZqPktDevice64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    bind(functions.SendPktCmd, "SendPktCmd");
    bind(functions.CancelPktResponse, "CancelPktResponse");
    bind(functions.IsPktResponsePending, "IsPktResponsePending");
    bind(functions.WaitForPktResponse, "WaitForPktResponse");
    bind(functions.ReadData, "ReadData");
    bind(functions.DequeueEvent, "DequeueEvent");
    bind(Init, "Init");
    bind(Deinit, "Deinit");
    bind(GetDeviceCnt, "GetDeviceCnt");
    bind(ConnectDev, "ConnectDev");
    connected = Init && Init() && GetDeviceCnt() == 1 && ConnectDev(0, true) != 0;
  }
  ~SimPacketLibrary() {
    if (!handle) return;
    if (Deinit) Deinit();
    ::dlclose(handle);
    const std::string prefix = "zq." + std::to_string(::geteuid()) + ".x" + std::to_string(::getpid()) + ".";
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
  bool connected = false;
  zqpx::PxPacketFunctions functions;
  bool (*Init)() = nullptr;
  bool (*Deinit)() = nullptr;
  int (*GetDeviceCnt)() = nullptr;
  uint32_t (*ConnectDev)(int32_t, bool) = nullptr;
};

uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Device index 0 is the USB index the run library passes.
TEST(PxChannelSim, CommandsStatusRegistersInformationAndEventsReachTheAnalyzer) {
  SimPacketLibrary library;
  ASSERT_NE(library.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(library.connected);
  ASSERT_TRUE(library.functions.ready());
  cPxCtrl px(nullptr, 0);
  px.SetPacketFunctions(&library.functions);

  EXPECT_TRUE(zqpx::PxInit(&px)) << "a PING round trip";

  uint8_t record[200] = {};
  ASSERT_TRUE(px.ReadPortInfo(0, record));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 8)), "SIM-PROBE-600");
  uint8_t calibration[64] = {};
  ASSERT_TRUE(px.ReadPortCalibration(calibration));
  EXPECT_EQ(calibration[63], 63 * 3);

  uint8_t written[3] = {0x12, 0x34, 0x56};
  ASSERT_TRUE(px.RegisterTransfer(written, 3, 0, 0x20, true));
  uint8_t read[3] = {};
  ASSERT_TRUE(px.RegisterTransfer(read, 3, 0, 0x20, false));
  EXPECT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(written, written + 3));
  EXPECT_TRUE(px.SetProbeBusMode(1));

  px.EnableInfoPolling(true);
  uint8_t info[1024] = {};
  bool valid = px.ReadInfo(info, false);
  for (int i = 0; i < 300 && !valid; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    valid = px.ReadInfo(info, false);
  }
  ASSERT_TRUE(valid);
  EXPECT_EQ(get32(info), 0x96946217u);

  // An event raised through a written command comes back through the
  // event export.
  std::vector<uint32_t> words = {simanalyzer::kSimCmdEmitEvent, 20, 0, 3, 4, 5, 0, 0x44434241};
  uint32_t serial = 0;
  ASSERT_EQ(zqpx::PxWrite(&px, words.data(), static_cast<int32_t>(words.size() * 4), &serial), 0);
  uint32_t topics[3] = {};
  char payload[16] = {};
  uint32_t length = sizeof(payload);
  ASSERT_EQ(
      zqpx::PxDequeueEvent(&px, reinterpret_cast<uintptr_t>(topics), reinterpret_cast<uintptr_t>(payload),
                           reinterpret_cast<uintptr_t>(&length), 3000),
      1);
  EXPECT_EQ(topics[2], 5u);
  EXPECT_EQ(std::string(payload, length), "ABCD");
  uint8_t answer[64] = {};
  int32_t n = -1;
  for (int i = 0; i < 300 && n < 0; ++i) {
    n = zqpx::PxRead(&px, 128, reinterpret_cast<uint32_t*>(answer), sizeof(answer), &serial);
    if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(n, 20);
  EXPECT_EQ(get32(answer + 16), 0u);
  EXPECT_TRUE(zqpx::PxClose(&px));
}

}  // namespace
