// The run library's call frame, loaded by name the way QRX loads it: root
// lifecycle, firmware-pack binding, slot dispatch, demonstration models and
// the log callback.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "zqplatform/Process.h"

namespace {

std::string binFolder() {
  const char* bin = std::getenv("QRX_BIN_DIR");
  return bin ? bin : zqplatform::executableDirectory() + "/../bin";
}

std::mutex logMutex;
std::vector<std::string> logLines;
void collectLog(uint32_t, const char* text, uint32_t) {
  std::lock_guard<std::mutex> lock(logMutex);
  logLines.emplace_back(text);
}
bool logged(const std::string& text) {
  std::lock_guard<std::mutex> lock(logMutex);
  for (const auto& line : logLines)
    if (line == text) return true;
  return false;
}

// One loaded copy of the library with the exports the tests call.
struct RunLibrary {
  explicit RunLibrary(const std::string& folder) {
    handle = ::dlopen((folder + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    load("Init", Init);
    load("Close", Close);
    load("CheckID", CheckID);
    load("paDevQueryCnt", paDevQueryCnt);
    load("paIsDevUsed", paIsDevUsed);
    load("paConnectDev", paConnectDev);
    load("paDisConnectDev", paDisConnectDev);
    load("paSetDemoModel", paSetDemoModel);
    load("paQueryDemoModel", paQueryDemoModel);
    load("paEnableDL_FW", paEnableDL_FW);
    load("paIsConnectDev", paIsConnectDev);
    load("paRun", paRun);
    load("paInit", paInit);
    load("paClose", paClose);
    load("Px_Read", Px_Read);
    load("GetDevVID", GetDevVID);
    load("SetProtocol", SetProtocol);
    load("paSetSystemLogCallback", paSetSystemLogCallback);
    paSetSystemLogCallback(&collectLog);
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.clear();
  }
  ~RunLibrary() {
    if (!handle) return;
    Close();
    paSetSystemLogCallback(nullptr);
    ::dlclose(handle);
  }
  template <typename T>
  void load(const char* name, T& entry) {
    entry = reinterpret_cast<T>(::dlsym(handle, name));
    ASSERT_NE(entry, nullptr) << name;
  }

  void* handle = nullptr;
  bool (*Init)(int32_t) = nullptr;
  bool (*Close)() = nullptr;
  bool (*CheckID)(uint32_t) = nullptr;
  int32_t (*paDevQueryCnt)() = nullptr;
  bool (*paIsDevUsed)(int32_t) = nullptr;
  bool (*paConnectDev)(int32_t, int32_t, int32_t) = nullptr;
  bool (*paDisConnectDev)(int32_t, bool) = nullptr;
  bool (*paSetDemoModel)(int32_t, int32_t, int32_t) = nullptr;
  int32_t (*paQueryDemoModel)(int32_t, char*, int32_t) = nullptr;
  bool (*paEnableDL_FW)(bool) = nullptr;
  int32_t (*paIsConnectDev)(int32_t) = nullptr;
  bool (*paRun)(int32_t) = nullptr;
  intptr_t (*paInit)() = nullptr;
  intptr_t (*paClose)() = nullptr;
  int32_t (*Px_Read)(int32_t, int32_t, uint32_t*, int32_t, uint32_t*) = nullptr;
  int64_t (*GetDevVID)() = nullptr;
  int32_t (*SetProtocol)() = nullptr;
  void (*paSetSystemLogCallback)(void (*)(uint32_t, const char*, uint32_t)) = nullptr;
};

TEST(CallFrame, ExportsAllNamesWithTheirFixedResults) {
  RunLibrary lib(binFolder());
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  EXPECT_TRUE(lib.Close()) << "Close before Init";
  EXPECT_FALSE(lib.CheckID(300)) << "CheckID before Init";
  EXPECT_EQ(lib.GetDevVID(), 0);
  EXPECT_EQ(lib.SetProtocol(), -1);
  EXPECT_FALSE(lib.paRun(0)) << "slot export without root";
}

TEST(CallFrame, InitOpensTheFamilyPackAndRunsOffline) {
  RunLibrary lib(binFolder());
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(lib.Init(1));
  EXPECT_TRUE(lib.Init(1)) << "second Init builds nothing and succeeds";
  EXPECT_TRUE(lib.CheckID(0x220012C)) << "the demo LA page's firmware of model 222";
  EXPECT_TRUE(lib.CheckID(300));
  EXPECT_FALSE(lib.CheckID(0xDEADBEEF));
  EXPECT_EQ(lib.paDevQueryCnt(), 0);
  EXPECT_TRUE(logged("LA driver: 0 device(s) ready, running offline"));
  EXPECT_TRUE(lib.Close());
  EXPECT_FALSE(lib.CheckID(300));
}

TEST(CallFrame, DemonstrationModelsComeFromTheFamilyTable) {
  RunLibrary lib(binFolder());
  ASSERT_NE(lib.handle, nullptr);
  std::vector<int32_t> models;
  char name[24];
  for (int32_t row = 0; int32_t code = lib.paQueryDemoModel(row, name, 1); ++row) models.push_back(code);
  EXPECT_NE(std::find(models.begin(), models.end(), 222), models.end());
  ASSERT_EQ(lib.paQueryDemoModel(4, name, 1), 222);
  EXPECT_STREQ(name, "TLA-2164W");
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(lib.paQueryDemoModel(int32_t(models.size()), name, 1), 0);
  EXPECT_EQ(name[0], 'x') << "past the end the buffer stays untouched";
  EXPECT_EQ(lib.paQueryDemoModel(0, name, 5), 0) << "family without table";
}

TEST(CallFrame, SlotDispatchAndConnections) {
  RunLibrary lib(binFolder());
  ASSERT_NE(lib.handle, nullptr);
  ASSERT_TRUE(lib.Init(1));
  EXPECT_TRUE(lib.paIsDevUsed(5));
  EXPECT_FALSE(lib.paIsDevUsed(32));
  EXPECT_FALSE(lib.paIsDevUsed(-1));
  EXPECT_FALSE(lib.paEnableDL_FW(true)) << "current slot 5 is free";

  EXPECT_TRUE(lib.paConnectDev(3, -1, 1));
  EXPECT_TRUE(logged("Demo mode connected"));
  EXPECT_FALSE(lib.paConnectDev(1, 40, 1));
  EXPECT_TRUE(logged("Failed to connect: device 40 not available"));
  EXPECT_FALSE(lib.paConnectDev(32, 0, 1));
  EXPECT_TRUE(logged("Failed to connect: invalid device slot"));
  EXPECT_TRUE(lib.paSetDemoModel(4, 222, 1));
  EXPECT_TRUE(lib.paEnableDL_FW(true)) << "current slot 4 maps to the offline controller";

  // Slots 3 and 4 both map to device 0: the first disconnect frees its slot only.
  EXPECT_TRUE(lib.paDisConnectDev(3, false));
  EXPECT_FALSE(lib.paDisConnectDev(3, false)) << "already free";
  EXPECT_FALSE(lib.paDisConnectDev(4, false)) << "the offline controller has no device to close";
  EXPECT_FALSE(lib.paDisConnectDev(4, false)) << "but its slot is free now";

  EXPECT_EQ(lib.paIsConnectDev(7), -2);
  EXPECT_EQ(lib.Px_Read(7, 0, nullptr, 0, nullptr), -1);
  EXPECT_TRUE(lib.paConnectDev(0, -1, 1));
  EXPECT_EQ(lib.paClose(), 1);
  EXPECT_FALSE(lib.paDisConnectDev(0, false)) << "paClose freed the slot";
}

// Without the pack reader, or without the family's pack, Init fails with
// the reason in the log and builds nothing.
TEST(CallFrame, InitFailsWithoutReaderOrPack) {
  TempDir noReader;
  ASSERT_TRUE(QFile::copy(QString::fromStdString(binFolder() + "/libZqLARunWL64.so"),
                          noReader.file("libZqLARunWL64.so")));
  {
    RunLibrary lib(noReader.path().toStdString());
    ASSERT_NE(lib.handle, nullptr) << ::dlerror();
    EXPECT_FALSE(lib.Init(1));
    EXPECT_TRUE(logged("Failed to load ZqDataMng.dll"));
    EXPECT_FALSE(lib.CheckID(300));
  }
  TempDir noPack;
  for (const char* file : {"libZqLARunWL64.so", "libZqDataMng64.so"})
    ASSERT_TRUE(QFile::copy(QString::fromStdString(binFolder() + "/" + file), noPack.file(file)));
  {
    RunLibrary lib(noPack.path().toStdString());
    ASSERT_NE(lib.handle, nullptr) << ::dlerror();
    EXPECT_FALSE(lib.Init(1));
    EXPECT_TRUE(logged("Failed to load firmware pack: QwFwPack.bin"));
  }
}

}  // namespace
