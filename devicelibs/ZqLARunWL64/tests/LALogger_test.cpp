// The LA logger file: recording with sections, the finished file's header,
// data and section table, reading (both header forms), the split base
// size, splitting into section files, and the draining thread against a
// scripted device (stop, silent device, full disk).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FakeLaDevice.h"
#include "TempDir.h"
#include "la/cLALogger.h"
#include "la/cLaLoggerControl.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint64_t u64(const std::vector<uint8_t>& b, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 9));
  return v;
}

struct Recording {
  std::string path;
  std::vector<uint8_t> data;
};

// Records sections of the given sizes (a split between each) behind a
// 10-byte parameter block.
Recording record(const std::string& folder, const std::vector<size_t>& sections) {
  cLALogger logger;
  const uint8_t params[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  char path[260] = {};
  EXPECT_TRUE(logger.CreateLogFile((folder + "/").c_str(), params, sizeof params, path, sizeof path));
  logger.SetHeaderValues(300, 222);
  Recording r;
  logger.StartSection();
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) {
      logger.CloseSection(false);
      logger.StartSection();
    }
    const auto bytes = pattern(sections[i], static_cast<uint8_t>(i));
    EXPECT_EQ(logger.AppendData(bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
    logger.AddBytes(bytes.size());
    r.data.insert(r.data.end(), bytes.begin(), bytes.end());
  }
  logger.CloseSection(true);
  EXPECT_TRUE(logger.FinishFile());
  EXPECT_FALSE(logger.FinishFile()) << "the write handle is gone";
  r.path = path;
  return r;
}

TEST(LALoggerFile, FinishedFileHoldsHeaderParametersDataAndSectionTable) {
  TempDir dir;
  const Recording r = record(dir.path().toStdString(), {3000, 0, 5000, 1200});
  ASSERT_FALSE(r.path.empty());
  EXPECT_EQ(fs::path(r.path).extension(), ".LOG");
  EXPECT_EQ(fs::path(r.path).filename().string().rfind("LogLA_", 0), 0u);
  EXPECT_FALSE(fs::exists(fs::path(r.path).replace_extension(".tmp")));

  const auto b = fileBytes(r.path);
  EXPECT_EQ(u32(b, 0), 146u);
  EXPECT_EQ(std::memcmp(&b[4], "Telvo LA Logger File V02\n\0", 26), 0);
  EXPECT_EQ(b[36] | b[37] << 8, 6151);
  EXPECT_EQ(u32(b, 56), 300u);
  EXPECT_EQ(u32(b, 60), 222u);
  EXPECT_EQ(u64(b, 68), r.data.size());
  EXPECT_EQ(u32(b, 90), 3u) << "the empty section is not listed";
  EXPECT_EQ(u32(b, 94), 0u);
  EXPECT_EQ(u32(b, 142), 10u);
  ASSERT_EQ(b.size(), 146 + 10 + r.data.size() + 3 * 32);
  EXPECT_EQ(b[146], 1);
  EXPECT_EQ(b[155], 10);
  EXPECT_TRUE(std::equal(r.data.begin(), r.data.end(), b.begin() + 156));

  const size_t table = 156 + r.data.size();
  const uint64_t sizes[] = {3000, 5000, 1200}, offsets[] = {0, 3000, 8000};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(u64(b, table + 32 * i + 16), sizes[i]) << i;
    EXPECT_EQ(u64(b, table + 32 * i + 24), offsets[i]) << i;
    EXPECT_LE(u64(b, table + 32 * i + 8), u64(b, table + 32 * i)) << "start before end";
  }
  EXPECT_EQ(u64(b, 40), u64(b, table + 64)) << "the header ends with the last section";
}

TEST(LALoggerFile, ReadsHeaderParametersAndDataBack) {
  TempDir dir;
  const Recording r = record(dir.path().toStdString(), {70000});
  cLALogger reader;
  ASSERT_TRUE(reader.OpenForReading(r.path.c_str()));
  uint8_t header[146];
  EXPECT_EQ(reader.ReadHeader(header, 145), 0) << "too small a buffer";
  EXPECT_EQ(reader.ReadHeader(header, sizeof header), 146);
  uint8_t params[32] = {};
  EXPECT_EQ(reader.ReadUserParameters(params, 4), 4);
  EXPECT_EQ(reader.ReadUserParameters(params, 32), 10);
  EXPECT_EQ(params[9], 10);
  std::vector<uint8_t> data(r.data.size() + 100);
  int32_t got = 0, n;
  while ((n = reader.ReadLogData(data.data() + got, 4096)) > 0) got += n;
  // The reader stops at the end of the file, the section table included.
  ASSERT_EQ(got, int32_t(r.data.size() + 32));
  EXPECT_TRUE(std::equal(r.data.begin(), r.data.end(), data.begin()));
  EXPECT_TRUE(reader.OpenForReading(nullptr));
}

TEST(LALoggerFile, OlderHeaderIsConvertedAndItsDataFoundBehind152Bytes) {
  TempDir dir;
  const std::string path = dir.file("old.LOG").toStdString();
  std::vector<uint8_t> file(152 + 6 + 500, 0);
  auto put = [&](size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) file[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, 152, 4);
  std::memcpy(&file[4], "Telvo LA Logger File V01\n", 25);
  put(36, 6150, 2);
  put(40, 1700000100, 8);
  put(48, 1700000000, 8);
  put(56, 1300, 4);
  put(72, 500, 8);  // data bytes
  put(80, 77, 2);   // progress
  put(96, 0, 4);    // sections
  put(148, 6, 4);   // user parameters
  for (int i = 0; i < 500; ++i) file[158 + size_t(i)] = static_cast<uint8_t>(i * 3);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

  cLALogger reader;
  ASSERT_TRUE(reader.OpenForReading(path.c_str()));
  std::vector<uint8_t> header(146);
  ASSERT_EQ(reader.ReadHeader(header.data(), 146), 146);
  EXPECT_EQ(u32(header, 0), 152u) << "the size stays, so the data is found behind 152 bytes";
  EXPECT_EQ(u64(header, 48), 1700000000u);
  EXPECT_EQ(u32(header, 56), 1300u);
  EXPECT_EQ(u64(header, 68), 500u);
  EXPECT_EQ(header[76], 77);
  EXPECT_EQ(u32(header, 142), 6u);
  uint8_t data[500];
  ASSERT_EQ(reader.ReadLogData(data, 500), 500);
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(data[499], static_cast<uint8_t>(499 * 3));
}

TEST(LALoggerFile, RefusesFilesThatAreNoLoggerFiles) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> wrongFormat(200, 0), truncated(100, 0), older146(146, 0), negativeUser(146, 0);
  wrongFormat[0] = 146, wrongFormat[36] = 0x08, wrongFormat[37] = 0x18;  // 6152
  truncated[0] = 146, truncated[36] = 0x07, truncated[37] = 0x18;
  older146[0] = 152, older146[36] = 0x06, older146[37] = 0x18;  // says 152, holds 146
  negativeUser[0] = 146, negativeUser[36] = 0x07, negativeUser[37] = 0x18, negativeUser[145] = 0x80;
  const Case cases[] = {{"empty", {}},
                        {"wrong format", wrongFormat},
                        {"truncated", truncated},
                        {"short older", older146},
                        {"negative user length", negativeUser}};
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    cLALogger reader;
    EXPECT_FALSE(reader.OpenForReading(path.c_str())) << c.name;
    uint8_t header[146];
    EXPECT_EQ(reader.ReadHeader(header, 146), 0) << c.name;
    EXPECT_FALSE(reader.SectionInfo(path.c_str(), -1, header)) << c.name;
    EXPECT_EQ(reader.SplitSection(path.c_str(), dir.file("out").toStdString().c_str(), 0), 0) << c.name;
  }
  cLALogger reader;
  EXPECT_FALSE(reader.OpenForReading(dir.file("missing").toStdString().c_str()));
}

TEST(LALoggerFile, SplitBaseSizeMovesSectionEndsToMultiples) {
  TempDir dir;
  struct Case {
    std::vector<size_t> sections;
    int32_t index;
    bool ok;
    uint64_t offset, bytes;
  };
  const Case cases[] = {
      {{5000, 6000, 2000}, 0, true, 0, 8192},    {{5000, 6000, 2000}, 1, true, 8192, 4096},
      {{5000, 6000, 2000}, 2, true, 12288, 712}, {{5000, 3000}, 1, false, 0, 0},
      {{5000, 6000, 2000}, 3, false, 0, 0},
  };
  for (const Case& c : cases) {
    const Recording r = record(dir.path().toStdString(), c.sections);
    cLALogger reader;
    ASSERT_TRUE(reader.SetSplitBaseSize(4096));
    uint8_t out[146] = {};
    ASSERT_EQ(reader.SectionInfo(r.path.c_str(), c.index, out), c.ok) << c.index;
    if (!c.ok) continue;
    std::vector<uint8_t> record(out, out + 32);
    EXPECT_EQ(u64(record, 24), c.offset) << c.index;
    EXPECT_EQ(u64(record, 16), c.bytes) << c.index;
    std::filesystem::remove(r.path);
  }
}

TEST(LALoggerFile, SplitFilesHoldEachSectionAndReadBack) {
  TempDir dir;
  const std::vector<size_t> sizes = {3000, 5000, 1200};
  const Recording r = record(dir.path().toStdString(), sizes);
  cLALogger logger;
  size_t offset = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const std::string target = dir.file(QString("part%1.LOG").arg(i)).toStdString();
    ASSERT_EQ(logger.SplitSection(r.path.c_str(), target.c_str(), i), int64_t(sizes[size_t(i)]));
    const auto b = fileBytes(target);
    ASSERT_EQ(b.size(), 146 + 10 + sizes[size_t(i)]);
    EXPECT_EQ(u32(b, 78), uint32_t(i));
    EXPECT_EQ(u64(b, 82), sizes[size_t(i)]);
    EXPECT_EQ(b[146 + 9], 10) << "the user parameters travel along";
    EXPECT_TRUE(std::equal(b.begin() + 156, b.end(), r.data.begin() + std::ptrdiff_t(offset)));

    std::vector<uint8_t> direct(sizes[size_t(i)]);
    EXPECT_TRUE(logger.SectionRead(r.path.c_str(), i, direct.data(), int32_t(direct.size())));
    EXPECT_TRUE(std::equal(direct.begin(), direct.end(), r.data.begin() + std::ptrdiff_t(offset)));
    offset += sizes[size_t(i)];
  }
  const std::string none = dir.file("none.LOG").toStdString();
  EXPECT_EQ(logger.SplitSection(r.path.c_str(), none.c_str(), -1), 0);
  EXPECT_TRUE(fs::exists(none));
  EXPECT_EQ(fs::file_size(none), 0u);
  std::vector<uint8_t> tooMuch(5000);
  EXPECT_FALSE(logger.SectionRead(r.path.c_str(), 2, tooMuch.data(), 5000)) << "past the end of the file";
}

TEST(LALoggerFile, InformationBlocksTurnIntoProgressAndState) {
  cLALogger logger;
  logger.SetBlockCount(1000);
  auto block = [&](uint16_t w, uint16_t r, uint32_t flags) {
    uint8_t* b = logger.LatestInfo();
    b[44] = uint8_t(w), b[45] = uint8_t(w >> 8), b[46] = uint8_t(r), b[47] = uint8_t(r >> 8);
    for (int i = 0; i < 4; ++i) b[48 + i] = uint8_t(flags >> (8 * i));
  };
  logger.SetState(cLALogger::kLogging);
  block(900, 100, 0);
  EXPECT_TRUE(logger.EvaluateInfo(false, 0, false));
  EXPECT_EQ(logger.Progress(), 80);
  block(50, 950, 0);  // wrapped
  EXPECT_TRUE(logger.EvaluateInfo(false, 0, false));
  EXPECT_EQ(logger.Progress(), 10);
  block(300, 100, 1);  // memory full: the block is kept
  EXPECT_TRUE(logger.EvaluateInfo(false, 0, false));
  EXPECT_EQ(logger.GetState(), cLALogger::kMemoryFull);
  EXPECT_TRUE(logger.MemoryFull());
  block(400, 200, 0);  // draining towards the kept write position 300
  EXPECT_TRUE(logger.EvaluateInfo(false, 0, false));
  EXPECT_EQ(logger.Progress(), 10);
  EXPECT_EQ(logger.GetState(), cLALogger::kMemoryFull);
  block(400, 300, 0);
  EXPECT_TRUE(logger.EvaluateInfo(false, 0, false));
  EXPECT_EQ(logger.GetState(), cLALogger::kDrained);
  EXPECT_EQ(logger.FinalReadPosition(), 300);
  EXPECT_FALSE(logger.EvaluateInfo(false, 0, false)) << "drained: logging has ended";
  EXPECT_TRUE(logger.Finished());
}

// ---- The draining thread ----

struct LoggerRun {
  FakeLaDevice device;
  cLaLoggerControl control{device};
  TempDir dir;
  char path[260] = {};

  bool start(uint64_t split = 0) {
    if (!control.LoggerInit()) return false;
    const uint8_t params[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    return control.LoggerStart((dir.path().toStdString() + "/").c_str(), params, 4, path, sizeof path, split);
  }
  void waitFinished() {
    for (int i = 0; i < 3000 && !control.Logger()->ThreadFinished(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(control.Logger()->ThreadFinished());
  }
  // The file's data must be the device's counter stream without the
  // information blocks.
  void expectStream(const std::vector<uint8_t>& file, uint64_t dataStart, uint64_t bytes) {
    ASSERT_GE(file.size(), dataStart + bytes);
    for (uint64_t i = 0; i < bytes; ++i)
      if (file[dataStart + i] != FakeLaDevice::streamByte(i)) {
        ADD_FAILURE() << "data differs at byte " << i;
        return;
      }
  }
};

TEST(LALoggerThread, StopDrainsTheDeviceAndFinishesTheFile) {
  LoggerRun run;
  ASSERT_TRUE(run.start(1 << 20));
  while (run.control.Logger()->DataBytes() < (3u << 20))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(run.control.LoggerStop());
  run.waitFinished();
  EXPECT_EQ(run.control.Logger()->GetState(), cLALogger::kEnded);
  EXPECT_EQ(run.control.Logger()->Error(), 0);
  EXPECT_FALSE(run.control.LoggerStop()) << "no longer logging";

  const auto b = fileBytes(run.path);
  const uint64_t bytes = u64(b, 68);
  EXPECT_EQ(bytes, run.device.generated()) << "everything the device sent, nothing else";
  run.expectStream(b, 146 + 4, bytes);
  const uint32_t sections = u32(b, 90);
  EXPECT_GE(sections, 3u) << "split every MiB";
  ASSERT_EQ(b.size(), 150 + bytes + 32 * sections);
  uint64_t sum = 0;
  for (uint32_t i = 0; i < sections; ++i) {
    EXPECT_EQ(u64(b, 150 + bytes + 32 * i + 24), sum);
    sum += u64(b, 150 + bytes + 32 * i + 16);
  }
  EXPECT_EQ(sum, bytes);
  EXPECT_GE(run.device.infoBlocks, 2);
  ASSERT_FALSE(run.device.controls.empty());
  EXPECT_EQ(run.device.controls.back().type, LaDevicePort::kStopControl);
  EXPECT_TRUE(run.control.LoggerClose());
}

// The finished flag comes just before the thread returns: a close or a new
// init at that moment waits for the return rather than failing.
TEST(LALoggerThread, CloseAndInitRightAfterTheThreadFinishesSucceed) {
  for (int round = 0; round < 20; ++round) {
    LoggerRun run;
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(run.control.LoggerStop());
    while (!run.control.Logger()->ThreadFinished()) std::this_thread::yield();
    if (round % 2) {
      EXPECT_TRUE(run.control.LoggerClose()) << "round " << round;
    } else {
      EXPECT_TRUE(run.control.LoggerInit()) << "round " << round;
    }
  }
}

TEST(LALoggerThread, SilentDeviceEndsTheRecordingWithAnError) {
  LoggerRun run;
  run.device.answersInfo = false;
  run.device.budget = 0;
  run.control.SetSilenceLimits(100, 50, 300);
  ASSERT_TRUE(run.start());
  run.waitFinished();
  EXPECT_EQ(run.control.Logger()->Error(), cLALogger::kNoResponse);
  EXPECT_TRUE(fs::exists(run.path)) << "an empty but finished file";
  EXPECT_TRUE(run.control.LoggerClose());
}

TEST(LALoggerThread, MsoTrailerWithBit2EndsTheLoggingAfterItsChunk) {
  LoggerRun run;
  run.device.msoChunks = 200;  // more than one 4 MiB write
  ASSERT_TRUE(run.start());
  run.waitFinished();
  EXPECT_EQ(run.device.msoStarts, 1);
  EXPECT_EQ(run.device.msoStops, 1);
  EXPECT_EQ(run.control.Logger()->Error(), 0);
  const auto b = fileBytes(run.path);
  const uint64_t bytes = u64(b, 68);
  EXPECT_EQ(bytes, 200u * cLaLoggerControl::kMsoChunk) << "every chunk, trailers included";
  EXPECT_EQ(b.size(), 150 + bytes + 32);
  // The stream bytes up to the first trailer are the device's.
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(b[150 + i], FakeLaDevice::streamByte(i));
  EXPECT_TRUE(run.control.LoggerClose());
}

// Lowers the process's file-size limit for one test and puts it back.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(LALoggerThread, FullDiskEndsTheRunWithAnErrorAndAReadableFile) {
  LoggerRun run;
  {
    FileSizeLimit limit(3 << 20);
    ASSERT_TRUE(run.start(1 << 20));
    run.waitFinished();
  }
  cLALogger& logger = *run.control.Logger();
  EXPECT_EQ(logger.Error(), cLALogger::kWriteFailed);
  ASSERT_TRUE(fs::exists(run.path)) << "renamed to .LOG all the same";
  const auto b = fileBytes(run.path);
  const uint64_t bytes = u64(b, 68);
  EXPECT_GT(bytes, 2u << 20);
  EXPECT_LE(150 + bytes, 3u << 20);
  run.expectStream(b, 150, bytes);
  // Whatever of the table fit is announced, nothing more.
  EXPECT_EQ(b.size(), 150 + bytes + 32 * u32(b, 90));

  cLALogger reader;
  ASSERT_TRUE(reader.OpenForReading(run.path));
  std::vector<uint8_t> data(bytes);
  uint64_t got = 0;
  int32_t n;
  while (got < bytes &&
         (n = reader.ReadLogData(data.data() + got, int32_t(std::min<uint64_t>(bytes - got, 1 << 20)))) > 0)
    got += uint64_t(n);
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(run.control.LoggerClose());
}

// The packet analyzers: the information block comes from the command
// channel and the data from the data channel, so every byte of the data
// channel lands in the file whichever way the recording ends.
TEST(LALoggerThread, PacketAnalyzerRecordingHoldsTheWholeDataChannel) {
  enum class End { HostStops, DeviceEnds, DeviceSilent };
  struct Case {
    const char* name;
    End end;
    int32_t error;
  };
  const Case cases[] = {{"host stops", End::HostStops, 0},
                        {"device reports the end", End::DeviceEnds, 0},
                        {"device silent", End::DeviceSilent, cLALogger::kNoResponse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggerRun run;
    run.device.family = 11;
    if (c.end == End::DeviceEnds) run.device.pxEndAt = 5u << 20;
    if (c.end == End::DeviceSilent) {
      run.device.answersInfo = false;
      run.device.budget = 1u << 20;
      run.control.SetSilenceLimits(100, 50, 300);
    }
    ASSERT_TRUE(run.start(2u << 20));
    if (c.end == End::HostStops) {
      while (run.control.Logger()->DataBytes() < (3u << 20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_TRUE(run.control.LoggerStop());
    }
    run.waitFinished();
    cLALogger& log = *run.control.Logger();
    EXPECT_EQ(log.GetState(), cLALogger::kEnded);
    EXPECT_EQ(log.Error(), c.error);

    const auto b = fileBytes(run.path);
    const uint64_t bytes = u64(b, 68);
    EXPECT_EQ(bytes, run.device.generated()) << "everything the data channel sent";
    if (c.end == End::DeviceEnds) {
      EXPECT_EQ(bytes, 5u << 20);
    }
    run.expectStream(b, 146 + 4, bytes);
    const uint32_t sections = u32(b, 90);
    EXPECT_EQ(b.size(), 150 + bytes + 32 * sections);
    EXPECT_GE(run.device.pxFetches, 1);
    for (const FakeLaDevice::Control& control : run.device.controls)
      EXPECT_FALSE(control.flags & LaDevicePort::kFlagRequest) << "no information requests in the data";
    ASSERT_FALSE(run.device.controls.empty());
    EXPECT_EQ(run.device.controls.back().type, LaDevicePort::kStopControl);
    EXPECT_TRUE(run.control.LoggerClose());
  }
}

}  // namespace
