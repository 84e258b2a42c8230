#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "zqplatform/Process.h"

namespace {

// The deliverable as the run library uses it: loaded by path, bound by name.
class PacketLibrary {
 public:
  explicit PacketLibrary(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~PacketLibrary() {
    if (handle_) ::dlclose(handle_);
  }
  bool loaded() const { return handle_ != nullptr; }
  template <typename F>
  F bind(const char* name) {
    return reinterpret_cast<F>(::dlsym(handle_, name));
  }

 private:
  void* handle_;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PacketLibraryFrame, PassesTheUsbManagerThroughWithDeviceIdsLogsAndDumps) {
  TempDir temp;
  const std::string logFile = temp.file("pkt.log").toStdString();
  const std::string dumps = temp.file("dumps").toStdString();
  ::setenv("ZQ_SIMULATED_ANALYZERS", "2", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("p" + std::to_string(::getpid())).c_str(), 1);
  ::setenv("ZQPKT_LOGFILE", logFile.c_str(), 1);
  ::setenv("ZQPKT_DUMPDIR", dumps.c_str(), 1);
  const char* binDir = std::getenv("QRX_BIN_DIR");
  const std::string bin = binDir ? binDir : zqplatform::executableDirectory() + "/../bin";
  PacketLibrary library(bin + "/libZqPktDevice64.so");
  ASSERT_TRUE(library.loaded()) << ::dlerror();

  auto Init = library.bind<bool (*)()>("Init");
  auto Deinit = library.bind<bool (*)()>("Deinit");
  auto GetDeviceCnt = library.bind<int (*)()>("GetDeviceCnt");
  auto ConnectDev = library.bind<uint32_t (*)(int32_t, bool)>("ConnectDev");
  auto GetTestCode = library.bind<int32_t (*)(int32_t, int32_t, void*)>("GetTestCode");
  auto SetTestCode = library.bind<bool (*)(int32_t, int32_t, void*)>("SetTestCode");
  auto WriteData = library.bind<bool (*)(int32_t, const void*, int32_t)>("WriteData");
  auto ReadData = library.bind<bool (*)(int32_t, void*, int32_t*)>("ReadData");
  auto WriteCmd = library.bind<bool (*)(int32_t, int32_t, int32_t)>("WriteCmd");
  auto IsConnect = library.bind<bool (*)(int32_t)>("IsConnect");
  auto SetWaitTimeOut = library.bind<void (*)(int32_t, int32_t)>("SetWaitTimeOut");
  auto GetRegProductID = library.bind<int (*)()>("GetRegProductID");
  auto DequeueEvent =
      library.bind<int32_t (*)(int32_t, uint32_t*, void*, uint32_t*, int32_t)>("DequeueEvent");
  auto SendPktCmd =
      library.bind<int32_t (*)(int32_t, uint32_t, const void*, size_t, uint32_t*, void*, size_t*, int32_t)>(
          "SendPktCmd");
  for (void* f : {reinterpret_cast<void*>(Init), reinterpret_cast<void*>(GetDeviceCnt),
                  reinterpret_cast<void*>(ConnectDev), reinterpret_cast<void*>(DequeueEvent),
                  reinterpret_cast<void*>(SendPktCmd)})
    ASSERT_NE(f, nullptr);

  EXPECT_EQ(GetDeviceCnt(), 0) << "back end not loaded yet";
  EXPECT_EQ(GetRegProductID(), 0);
  EXPECT_EQ(ConnectDev(0, true), 0u);
  ASSERT_TRUE(Init());
  ASSERT_EQ(GetDeviceCnt(), 2);
  EXPECT_EQ(ConnectDev(-1, true), 0u);

  const uint32_t first = ConnectDev(0, true);
  ASSERT_NE(first & 0x10000, 0u);
  EXPECT_EQ(ConnectDev(0, true), first) << "a second connect reconnects the listed object";
  const uint32_t second = ConnectDev(1, true);
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  const int32_t id = static_cast<int32_t>(first);
  EXPECT_EQ(GetTestCode(id, 24, nullptr), 222);
  EXPECT_EQ(GetTestCode(0, 24, nullptr), 222) << "a USB index works where a device id does";
  char byIndex[32] = {};
  EXPECT_EQ(GetTestCode(0, 25, byIndex), 1);
  char serial[32] = {};
  ASSERT_EQ(GetTestCode(id, 25, serial), 1);
  const std::string name = serial;
  EXPECT_EQ(name.rfind("SIM222-", 0), 0u);
  EXPECT_TRUE(IsConnect(id));

  const std::vector<uint8_t> block(1024, 0x11);
  ASSERT_TRUE(WriteData(id, block.data(), 1024));
  ASSERT_TRUE(WriteCmd(id, 4, 0));
  SetWaitTimeOut(id, 20);
  int32_t length = 16;
  uint8_t buffer[16];
  EXPECT_FALSE(ReadData(id, buffer, &length)) << "nothing to read: time-out";
  EXPECT_EQ(length, 0);
  uint32_t topics[3];
  uint8_t payload[8];
  uint32_t payloadLength = sizeof payload;
  EXPECT_EQ(DequeueEvent(id, topics, payload, &payloadLength, 0), 0) << "the pass-through has no events";
  EXPECT_EQ(DequeueEvent(0x1FFFF, topics, payload, &payloadLength, 0), -1);
  EXPECT_EQ(SendPktCmd(id, 1, nullptr, 0, nullptr, nullptr, nullptr, 10), -1);

  // A device whose serial number would leave the dump folder is not dumped.
  char escape[32] = "../../escape";
  ASSERT_TRUE(SetTestCode(static_cast<int32_t>(second), 25, escape));
  ASSERT_TRUE(WriteData(static_cast<int32_t>(second), block.data(), 1024));

  EXPECT_EQ(ConnectDev(0, false), first);
  EXPECT_TRUE(Deinit());
  EXPECT_EQ(GetDeviceCnt(), 0);

  EXPECT_EQ(readFile(dumps + "/" + name + "/write.bin"), std::string(1024, '\x11'));
  EXPECT_NE(::access((temp.path().toStdString() + "/escape").c_str(), F_OK), 0);
  EXPECT_NE(::access((dumps + "/../escape").c_str(), F_OK), 0);
  const std::string log = readFile(logFile);
  for (const char* line : {"ZqPktDevice: loaded backend from ", "ZqPktDevice: Model ID: 222",
                           "ZqPktDevice: warning: invalid device id 0, trying USB VM id lookup",
                           "dump: ", " write.bin offset=0 len=1024"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // Each of the two calls by USB index warns once.
  const std::string warning = "invalid device id 0,";
  int warnings = 0;
  for (size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1)) ++warnings;
  EXPECT_EQ(warnings, 2) << log;
  EXPECT_EQ(log[0], '[');
  const std::string prefix = "zq." + std::to_string(::geteuid()) + ".p" + std::to_string(::getpid()) + ".";
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm"))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path());
  ::unsetenv("ZQPKT_LOGFILE");
  ::unsetenv("ZQPKT_DUMPDIR");
  ::unsetenv("ZQ_SIMULATED_ANALYZERS");
}

}  // namespace
