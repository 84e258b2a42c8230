#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "packet/LaStreamPattern.h"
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
    bind(laLogInit, "laLogInit");
    bind(laLogStart, "laLogStart");
    bind(laLogStop, "laLogStop");
    bind(laLogGetInfo, "laLogGetInfo");
    bind(laLogClose, "laLogClose");
    bind(paGetInfo, "paGetInfo");
    bind(paSetLAThresholdEx, "paSetLAThresholdEx");
    bind(paRun, "paRun");
    bind(paStop, "paStop");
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
  bool (*laLogInit)(int32_t) = nullptr;
  bool (*laLogStart)(int32_t, const char*, const void*, int32_t, char*, int32_t, uint64_t) = nullptr;
  bool (*laLogStop)(int32_t) = nullptr;
  int32_t (*laLogGetInfo)(int32_t, void*) = nullptr;
  bool (*laLogClose)(int32_t) = nullptr;
  bool (*paGetInfo)(int32_t, int32_t, void*) = nullptr;
  bool (*paSetLAThresholdEx)(int32_t, int32_t, uint32_t) = nullptr;
  bool (*paRun)(int32_t) = nullptr;
  bool (*paStop)(int32_t) = nullptr;
};

size_t countLines(const std::filesystem::path& file, const std::string& part) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

uint64_t u64At(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

TEST(PxRoad, AHostThatStartsTheLogicAnalyzerFamilyStillFindsThePacketAnalyzer) {
  PacketRoadHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(host.Init(1));
  host.initialised = true;
  EXPECT_EQ(host.paDevQueryCnt(), 1);
  EXPECT_TRUE(logged("LA driver: 1 device(s) ready"));
  ASSERT_TRUE(host.paConnectDev(0, 0, 11));
  // The packet family's pack serves the analyzer: it lists the modes.
  int32_t count = 0;
  ASSERT_TRUE(host.paGetInfo(0, 1, &count));
  EXPECT_GT(count, 0);
  EXPECT_TRUE(host.paDisConnectDev(0, false));
}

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

// A logger run on the packet analyzer: the generated LA stream goes through
// the data channel into the .LOG file byte for byte, across section splits
// and with garbage and resync words between the packets.
TEST(PxRoad, LoggerRecordsTheGeneratedStreamIntoTheLogFile) {
  PacketRoadHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_NE(host.laLogGetInfo, nullptr);
  ASSERT_TRUE(host.Init(11));
  host.initialised = true;
  ASSERT_EQ(host.paDevQueryCnt(), 1);
  ASSERT_TRUE(host.paConnectDev(0, 0, 11));
  ASSERT_TRUE(host.Px_Init(0));

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pxlog" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(host.laLogInit(0));
  char path[260] = {};
  const uint8_t params[2] = {0x11, 0x22};
  ASSERT_TRUE(host.laLogStart(0, (folder.string() + "/").c_str(), params, 2, path, sizeof path, 3u << 20));

  constexpr uint64_t kTotal = 10u << 20;
  constexpr uint32_t kSeed = 0x5EED;
  uint32_t serial = 0;
  uint32_t stream[7] = {simanalyzer::kSimCmdStream, 16,    0, uint32_t(kTotal),
                        uint32_t(kTotal >> 32),     kSeed, 1};
  ASSERT_EQ(host.Px_Write(0, stream, sizeof(stream), &serial), 0);

  uint8_t header[146] = {};
  for (int i = 0; i < 2000 && u64At(header + 68) < kTotal; ++i) {
    host.laLogGetInfo(0, header);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(u64At(header + 68), kTotal) << "the whole stream reached the file";
  EXPECT_TRUE(host.laLogStop(0));
  int32_t state = 0;
  for (int i = 0; i < 500 && (state = host.laLogGetInfo(0, header)) != 4; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(state, 4) << "ended";
  EXPECT_TRUE(host.laLogClose(0));

  std::FILE* file = std::fopen(path, "rb");
  ASSERT_NE(file, nullptr) << path;
  std::vector<uint8_t> bytes(148 + kTotal + 32 * 16);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  ASSERT_EQ(u64At(bytes.data() + 68), kTotal);
  const uint32_t sections = bytes[90] | bytes[91] << 8;
  EXPECT_GE(sections, 3u) << "split after every 3 MiB or more";
  EXPECT_EQ(n, 148 + kTotal + 32 * sections);
  std::vector<uint8_t> expected(kTotal);
  simanalyzer::LaStreamPattern::fill(kSeed, 0, expected.data(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + 148)) << "data equals the stream";
  std::filesystem::remove_all(folder);
}

// The packet analyzer's PODs: detection at connection and item 14 ask the
// device's status through the command channel, and the thresholds reach
// the POD's DAC on bus 1, all of it in the simulator's log.
TEST(PxRoad, PodsAreDetectedAndProgrammedThroughTheCommandChannel) {
  const std::filesystem::path simLog =
      std::filesystem::temp_directory_path() / ("pxpod" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(simLog);
  ::setenv("ZQ_SIM_LOG", simLog.c_str(), 1);
  PacketRoadHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_NE(host.paSetLAThresholdEx, nullptr);
  ASSERT_TRUE(host.Init(11));
  host.initialised = true;
  ASSERT_TRUE(host.paConnectDev(0, 0, 11));

  uint8_t record[264] = {};
  record[0] = 1;  // ask for port 0
  record[2] = 1;  // and for port 1 with its calibration
  ASSERT_TRUE(host.paGetInfo(0, 14, record));
  EXPECT_EQ(record[0] | record[1] << 8, 21) << "a POD on port 0";
  EXPECT_EQ(record[2] | record[3] << 8, 1) << "port 1's POD and calibration read";
  uint8_t none[264] = {};
  ASSERT_TRUE(host.paGetInfo(0, 14, none));
  EXPECT_EQ(none[0] | none[2], 0) << "ports not asked for are not reported";
  ASSERT_TRUE(host.paGetInfo(0, 14, record));

  EXPECT_TRUE(host.paSetLAThresholdEx(0, 100000 + 0x3C, 0));
  EXPECT_TRUE(host.paSetLAThresholdEx(0, 100000 + 0x5A, 1));
  ::unsetenv("ZQ_SIM_LOG");
  int32_t taken = -1;
  ASSERT_TRUE(host.paGetInfo(0, 33, &taken));
  EXPECT_GE(taken, 6) << "at least the status queries and DAC writes were answered";

  std::ifstream file(simLog);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("packet status query of port 0"), std::string::npos) << text;
  EXPECT_NE(text.find("packet status query of port 1"), std::string::npos);
  EXPECT_NE(text.find("packet bus 1 write at 16: 31 00 3c"), std::string::npos) << "group 0's DAC";
  EXPECT_NE(text.find("packet bus 1 write at 16: 30 00 5a"), std::string::npos) << "group 1's DAC";
  std::filesystem::remove(simLog);
}

// Information polling runs while a capture runs: paRun switches it on, so
// item 12 gets the device's block, and paStop leaves the command channel
// quiet again.
TEST(PxRoad, RunAndStopSwitchInformationPolling) {
  const std::filesystem::path simLog =
      std::filesystem::temp_directory_path() / ("pxpoll" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(simLog);
  ::setenv("ZQ_SIM_LOG", simLog.c_str(), 1);
  PacketRoadHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_NE(host.paRun, nullptr);
  ASSERT_TRUE(host.Init(11));
  host.initialised = true;
  ASSERT_TRUE(host.paConnectDev(0, 0, 11));
  const std::string request = "packet information request";

  uint8_t block[1024] = {};
  ASSERT_TRUE(host.paGetInfo(0, 12, block));
  EXPECT_EQ(countLines(simLog, request), 0u) << "no polling before a run";

  ASSERT_TRUE(host.paRun(0));
  bool marked = false;
  for (int i = 0; i < 300 && !marked; ++i) {
    host.paGetInfo(0, 12, block);
    marked = block[0] == 0x17 && block[1] == 0x62 && block[2] == 0x94 && block[3] == 0x96;
    if (!marked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(marked) << "item 12 delivers the device's block while running";
  EXPECT_GE(countLines(simLog, request), 1u);

  ASSERT_TRUE(host.paStop(0));
  const size_t before = countLines(simLog, request);
  for (int i = 0; i < 25; ++i) {
    host.paGetInfo(0, 12, block);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(countLines(simLog, request), before) << "no requests once stopped";
  ::unsetenv("ZQ_SIM_LOG");
  std::filesystem::remove(simLog);
}

}  // namespace
