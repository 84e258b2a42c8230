// Checking and repairing logger files through the loaded library's
// laLogIsCorrupted, laLogRepair and laLogRepairErrMsg: recordings that
// stopped before their header rewrite, tables cut short, sound files and
// files that are no logger files at all.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "la/cLALogger.h"
#include "zqplatform/Process.h"

namespace {

struct RepairExports {
  RepairExports() {
    const char* bin = std::getenv("QRX_BIN_DIR");
    const std::string folder = bin ? bin : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((folder + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    isCorrupted = reinterpret_cast<decltype(isCorrupted)>(::dlsym(handle, "laLogIsCorrupted"));
    repair = reinterpret_cast<decltype(repair)>(::dlsym(handle, "laLogRepair"));
    message = reinterpret_cast<decltype(message)>(::dlsym(handle, "laLogRepairErrMsg"));
  }
  ~RepairExports() {
    if (handle) ::dlclose(handle);
  }
  std::string lastMessage() const {
    char text[256] = {};
    message(text, sizeof text);
    return text;
  }

  void* handle = nullptr;
  int32_t (*isCorrupted)(const char*) = nullptr;
  bool (*repair)(const char*) = nullptr;
  int32_t (*message)(char*, int32_t) = nullptr;
};

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 13 + 5);
  return data;
}

enum class Ending { Finished, NoHeaderRewrite, NoTableNoHeader, TableCutShort };

// A recording of two sections (3000 and 5000 bytes) ended the given way;
// returns the path of the file it left.
std::string recording(const std::string& folder, Ending ending, const std::vector<uint8_t>& data) {
  cLALogger writer;
  char path[260] = {};
  const uint8_t params[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(writer.CreateLogFile(folder.c_str(), params, 5, path, sizeof path));
  writer.StartSection();
  writer.AppendData(data.data(), 3000);
  writer.AddBytes(3000);
  writer.CloseSection(false);
  writer.StartSection();
  writer.AppendData(data.data() + 3000, 5000);
  writer.AddBytes(5000);
  if (ending == Ending::NoTableNoHeader) return writer.TempPath();
  writer.CloseSection(true);
  if (ending == Ending::NoHeaderRewrite) return writer.TempPath();
  EXPECT_TRUE(writer.FinishFile());
  if (ending == Ending::TableCutShort) {
    EXPECT_EQ(::truncate(path, 146 + 5 + 8000 + 40), 0);
  }
  return path;
}

struct ReadBack {
  std::vector<uint8_t> data;
  uint32_t sections = 0;
  uint8_t firstParam = 0;
};

ReadBack readBack(const std::string& path) {
  cLALogger reader;
  ReadBack result;
  if (!reader.OpenForReading(path.c_str())) return result;
  LALogHeader header;
  reader.ReadHeader(header.bytes, LALogHeader::kSize);
  result.sections = header.SectionCount();
  reader.ReadUserParameters(&result.firstParam, 1);
  reader.ReadHeader(header.bytes, LALogHeader::kSize);
  result.data.resize(header.DataBytes());
  result.data.resize(static_cast<size_t>(std::max(0, reader.ReadLogData(result.data.data(), int32_t(result.data.size())))));
  return result;
}

TEST(LogRepair, DamagedRecordingsAreRebuiltFromTheirData) {
  struct Case {
    const char* name;
    Ending ending;
    int32_t before;
    uint32_t sectionsAfter;
  };
  const Case cases[] = {
      {"finished", Ending::Finished, 0, 2},
      {"table written, header not", Ending::NoHeaderRewrite, 1, 2},
      {"data only", Ending::NoTableNoHeader, 1, 1},
      {"table cut short", Ending::TableCutShort, 1, 1},
  };
  RepairExports lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_NE(lib.isCorrupted, nullptr);
  ASSERT_NE(lib.repair, nullptr);
  ASSERT_NE(lib.message, nullptr);
  const std::vector<uint8_t> data = pattern(8000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = recording(dir.path().toStdString() + "/", c.ending, data);
    EXPECT_EQ(lib.isCorrupted(path.c_str()), c.before) << lib.lastMessage();
    ASSERT_TRUE(lib.repair(path.c_str())) << lib.lastMessage();
    EXPECT_EQ(lib.isCorrupted(path.c_str()), 0) << lib.lastMessage();
    const ReadBack back = readBack(path);
    EXPECT_EQ(back.data, data) << "every data byte kept";
    EXPECT_EQ(back.sections, c.sectionsAfter);
    EXPECT_EQ(back.firstParam, 1);
  }
}

TEST(LogRepair, FilesThatAreNoLoggerFilesAreLeftAlone) {
  RepairExports lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  TempDir dir;
  const std::string text = dir.file("notes.txt").toStdString();
  const std::string words = "not a recording at all, just some words";
  std::ofstream(text) << words;
  const std::string stub = dir.file("stub.LOG").toStdString();
  {
    // A real header that promises parameters the file no longer holds.
    LALogHeader header = LALogHeader::Fresh(400);
    std::ofstream(stub, std::ios::binary).write(reinterpret_cast<const char*>(header.bytes), LALogHeader::kSize);
  }
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {{dir.file("missing.LOG").toStdString(), "cannot be opened"},
                        {text, "not an LA logger file"},
                        {stub, "ends inside its header"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(lib.isCorrupted(c.path.c_str()), -1);
    EXPECT_NE(lib.lastMessage().find(c.says), std::string::npos) << lib.lastMessage();
    EXPECT_FALSE(lib.repair(c.path.c_str()));
  }
  EXPECT_EQ(std::ifstream(text).rdbuf()->pubseekoff(0, std::ios::end), std::streamoff(words.size())) << "untouched";

  // The message is cut to the caller's buffer but its full length returned.
  char small[8] = {};
  const int32_t length = lib.message(small, sizeof small);
  EXPECT_GT(length, 7);
  EXPECT_EQ(std::string(small).size(), 7u);
  EXPECT_EQ(lib.message(nullptr, 0), length);
}

}  // namespace
