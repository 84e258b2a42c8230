// The file-logger exports of the loaded library, as a host calls them:
// read a finished logger file, split a section out, and lose the file
// logger with laLogClose(-1).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TempDir.h"
#include "la/cLALogger.h"
#include "zqplatform/Process.h"

namespace {

struct LoggerExports {
  LoggerExports() {
    const char* bin = std::getenv("QRX_BIN_DIR");
    const std::string folder = bin ? bin : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((folder + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    load("Init", Init);
    load("Close", Close);
    load("laLogInit", laLogInit);
    load("laLogClose", laLogClose);
    load("laLogReadFile", laLogReadFile);
    load("laLogReadHeader", laLogReadHeader);
    load("laLogReadUserParam", laLogReadUserParam);
    load("laLogReadData", laLogReadData);
    load("laLogSplitFile", laLogSplitFile);
    load("laLogSplitFileInfo", laLogSplitFileInfo);
    load("laLogGetDiskInfo", laLogGetDiskInfo);
    load("paConnectDev", paConnectDev);
  }
  ~LoggerExports() {
    if (!handle) return;
    Close();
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
  bool (*laLogInit)(int32_t) = nullptr;
  bool (*laLogClose)(int32_t) = nullptr;
  bool (*laLogReadFile)(const char*) = nullptr;
  int32_t (*laLogReadHeader)(void*, int32_t) = nullptr;
  int32_t (*laLogReadUserParam)(void*, int32_t) = nullptr;
  int32_t (*laLogReadData)(void*, int32_t) = nullptr;
  int64_t (*laLogSplitFile)(const char*, const char*, int32_t) = nullptr;
  bool (*laLogSplitFileInfo)(const char*, int32_t, void*) = nullptr;
  bool (*laLogGetDiskInfo)(int32_t, int32_t, int32_t*, int32_t*) = nullptr;
  bool (*paConnectDev)(int32_t, int32_t, int32_t) = nullptr;
};

TEST(LoggerExports, HostReadsAndSplitsAFinishedFile) {
  TempDir dir;
  std::vector<uint8_t> data(9000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  char path[260] = {};
  {
    cLALogger writer;
    const uint8_t params[3] = {7, 8, 9};
    ASSERT_TRUE(writer.CreateLogFile((dir.path().toStdString() + "/").c_str(), params, 3, path, sizeof path));
    writer.StartSection();
    writer.AppendData(data.data(), 4000);
    writer.AddBytes(4000);
    writer.CloseSection(false);
    writer.StartSection();
    writer.AppendData(data.data() + 4000, 5000);
    writer.AddBytes(5000);
    writer.CloseSection(true);
    ASSERT_TRUE(writer.FinishFile());
  }

  LoggerExports lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  uint8_t header[146];
  EXPECT_FALSE(lib.laLogReadFile(path)) << "no root yet";
  ASSERT_TRUE(lib.Init(1));
  ASSERT_TRUE(lib.laLogReadFile(path));
  EXPECT_EQ(lib.laLogReadHeader(header, sizeof header), 146);
  uint8_t params[8] = {};
  EXPECT_EQ(lib.laLogReadUserParam(params, sizeof params), 3);
  EXPECT_EQ(params[2], 9);
  std::vector<uint8_t> back(9000);
  ASSERT_EQ(lib.laLogReadData(back.data(), 9000), 9000);
  EXPECT_EQ(back, data);

  const std::string part = dir.file("part.LOG").toStdString();
  EXPECT_EQ(lib.laLogSplitFile(path, part.c_str(), 1), 5000);
  uint8_t record[146] = {};
  ASSERT_TRUE(lib.laLogSplitFileInfo(path, 1, record));
  EXPECT_EQ(record[16] | record[17] << 8, 5000);
  EXPECT_EQ(record[24] | record[25] << 8, 4000);

  int32_t total = -1, free = -1;
  EXPECT_FALSE(lib.laLogGetDiskInfo(0, 'C', &total, &free)) << "slot 0 is free";
  ASSERT_TRUE(lib.paConnectDev(0, -1, 1));
  EXPECT_TRUE(lib.laLogGetDiskInfo(0, 'C', &total, &free));
  EXPECT_GT(total, 0);
  EXPECT_GE(total, free);
  total = free = -1;
  EXPECT_FALSE(lib.laLogGetDiskInfo(0, '#', &total, &free));
  EXPECT_EQ(total, -1) << "outputs untouched";

  EXPECT_TRUE(lib.laLogClose(-1));
  EXPECT_FALSE(lib.laLogClose(-1)) << "already gone";
  EXPECT_FALSE(lib.laLogReadFile(path));
  EXPECT_EQ(lib.laLogReadHeader(header, sizeof header), 0);
  EXPECT_TRUE(lib.laLogInit(-1));
  EXPECT_TRUE(lib.laLogReadFile(path));
}

}  // namespace
