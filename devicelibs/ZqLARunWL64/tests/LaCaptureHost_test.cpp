// An LA capture through the run library's exported interface, loaded by
// path: against the simulated analyzer (the bytes must be its ground truth
// and the blocks it received must carry the settings) and against a
// demonstration model with no device at all.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "CaptureEngine.h"
#include "CaptureFormatter.h"
#include "RunLibraryHost.h"
#include "TempDir.h"
#include "packs/DemoCapture.h"

namespace {

constexpr int32_t kSlot = 0;
constexpr int32_t kFamily = 1;
constexpr uint32_t kProtocol = 300;
constexpr uint32_t kInfoMarker = 0x96946217;

uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Block {
  std::vector<uint8_t> bytes;
  int type() const { return bytes.size() >= 24 && u32(&bytes[16]) == 0x17629496 ? bytes[20] : -1; }
};

// What the simulated analyzer's data pipe took, from its block log.
std::vector<Block> receivedBlocks(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Block> blocks;
  uint8_t length[4];
  while (in.read(reinterpret_cast<char*>(length), 4)) {
    Block block;
    block.bytes.resize(u32(length));
    if (!in.read(reinterpret_cast<char*>(block.bytes.data()), std::streamsize(block.bytes.size()))) break;
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// Reads until `bytes` came or the device has nothing more.
std::vector<uint8_t> readCapture(RunLibraryHost& lib, size_t bytes) {
  std::vector<uint8_t> data(bytes);
  size_t done = 0;
  for (int empty = 0; done < bytes && empty < 3;) {
    const int32_t chunk = static_cast<int32_t>(std::min<size_t>(bytes - done, 1 << 20));
    const int32_t n = lib.laRead(kSlot, reinterpret_cast<uint32_t*>(data.data() + done), chunk);
    if (n <= 0) {
      ++empty;
      continue;
    }
    done += static_cast<size_t>(n);
  }
  data.resize(done);
  return data;
}

// A process keeps the USB transport its first Init chose, so each host
// runs in a process of its own; its failures are written to its standard
// error, which the death test shows.
void runAndReport(void (*body)()) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& r = results.GetTestPartResult(i);
    if (!r.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
  }
  std::exit(failures == 0 ? 0 : 1);
}

void inFreshProcess(void (*body)()) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  EXPECT_EXIT(runAndReport(body), ::testing::ExitedWithCode(0), "");
}

void demonstrationHost() {
  ::setenv("ZQ_SIMULATED_ANALYZERS", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("demo" + std::to_string(::getpid())).c_str(), 1);
  RunLibraryHost lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(lib.Init(kFamily));
  EXPECT_EQ(lib.paDevQueryCnt(), 0) << "no analyzer: offline";
  char name[64] = {};
  const int32_t model = lib.paQueryDemoModel(0, name, kFamily);
  ASSERT_NE(model, 0);
  ASSERT_TRUE(lib.paSetDemoModel(kSlot, model, kFamily));

  // The model information of the demonstration device.
  int32_t code = 0;
  ASSERT_TRUE(lib.paDevGetModelInfo(0, 18, &code, kFamily));
  EXPECT_EQ(code, model);
  char modelName[64] = {};
  ASSERT_TRUE(lib.paDevGetModelInfo(0, 3, modelName, kFamily));
  EXPECT_STREQ(modelName, name);
  int32_t option = -1;
  EXPECT_TRUE(lib.paDevGetModelInfo(0, 26, &option, kFamily));
  EXPECT_TRUE(option == 0 || option == 1);
  EXPECT_FALSE(lib.paDevGetModelInfo(0, 3, modelName, 5)) << "family 5 has no model table";
  EXPECT_FALSE(lib.paDevGetModelInfo(0, 6, &code, kFamily));
  EXPECT_TRUE(lib.paDevGetModelInfo(0, 0x05C74563, nullptr, kFamily));
  EXPECT_FALSE(lib.paDevGetModelInfo(1, 18, &code, kFamily)) << "one offline controller only";
  ASSERT_TRUE(lib.paEnableDL_FW(true));
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kProtocol));

  EXPECT_EQ(lib.laRead(kSlot, nullptr, 0), 0);
  std::vector<uint32_t> before(16);
  EXPECT_EQ(lib.laRead(kSlot, before.data(), 64), 0) << "nothing before the run";
  ASSERT_TRUE(lib.laRun(kSlot));
  const std::vector<uint8_t> demo = standin::demoCapture();
  std::vector<uint8_t> data(demo.size() + 4096);
  const int32_t n = lib.laRead(kSlot, reinterpret_cast<uint32_t*>(data.data()), int32_t(data.size()));
  ASSERT_EQ(n, int32_t(demo.size())) << "the whole demonstration capture, no more";
  EXPECT_TRUE(std::equal(demo.begin(), demo.end(), data.begin()));
  int32_t status = 0;
  EXPECT_TRUE(lib.laGetStatus(kSlot, &status));
  EXPECT_EQ(static_cast<uint32_t>(status), 0xA0000000u) << "capturing, data seen";
  EXPECT_TRUE(lib.laStop(kSlot));
  EXPECT_TRUE(lib.laGetStatus(kSlot, &status));
  EXPECT_EQ(status, 0);
}

void simulatedAnalyzerHost() {
  TempDir blockLog;
  ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("la" + std::to_string(::getpid())).c_str(), 1);
  ::setenv("ZQ_SIM_BLOCK_LOG", blockLog.path().toStdString().c_str(), 1);
  RunLibraryHost lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(lib.Init(kFamily));
  ASSERT_EQ(lib.paDevQueryCnt(), 1);
  ASSERT_TRUE(lib.paConnectDev(kSlot, 0, kFamily));
  ASSERT_TRUE(lib.paEnableDL_FW(true));
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kProtocol));

  // 10 MHz (divider 18) on channels 0-7, trigger in the middle of 1 MiS.
  ASSERT_TRUE(lib.paSetSampleRate(kSlot, 10000000));
  ASSERT_TRUE(lib.paSetChMaskLo(kSlot, 0xFF));
  // Glitch filter of width 5 on channels 3, 70 and 127: the mask travels
  // as the host's pointer to its 16 bytes.
  uint8_t glitchMask[16] = {};
  for (int channel : {3, 70, 127}) glitchMask[channel / 8] |= uint8_t(1u << (channel % 8));
  ASSERT_TRUE(lib.paSetGlitchFilter(kSlot, uint64_t(uintptr_t(glitchMask)), 16, 5));
  ASSERT_TRUE(lib.laSetTrigPos(kSlot, 1, 50));
  ASSERT_TRUE(lib.paSendCmd(kSlot, 1, nullptr, 0));
  std::vector<uint8_t> trigger(512);
  for (size_t i = 0; i < trigger.size(); ++i) trigger[i] = static_cast<uint8_t>(0xC0 ^ i);
  ASSERT_TRUE(lib.paSendCmd(kSlot, 1, trigger.data(), int32_t(trigger.size())));

  ASSERT_TRUE(lib.laRun(kSlot));
  std::vector<uint8_t> info(1024);
  bool complete = false;
  for (int poll = 0; poll < 50 && !complete; ++poll) {
    ASSERT_EQ(lib.laReadFWInfo(kSlot, info.data(), 1024), 1024);
    complete = u32(&info[0]) == kInfoMarker && (u32(&info[48]) & 1) != 0;
  }
  ASSERT_TRUE(complete) << "the information block reports the capture complete";

  simanalyzer::CaptureSettings settings;
  settings.sampleRateHz = 10000000;
  settings.channelMask = 0xFF;
  const std::vector<uint8_t> truth =
      simanalyzer::CaptureFormatter::format(simanalyzer::CaptureEngine::capture(settings, 1));
  const std::vector<uint8_t> data = readCapture(lib, truth.size());
  ASSERT_EQ(data.size(), truth.size());
  EXPECT_TRUE(data == truth) << "the capture as the analyzer took it";
  EXPECT_TRUE(lib.laStop(kSlot));

  const std::vector<Block> blocks = receivedBlocks(blockLog.file("sim0.blocks").toStdString());
  const Block* settingsBlock = nullptr;
  const Block* triggerBlock = nullptr;
  for (const Block& b : blocks) {
    if (b.type() != 1) continue;
    if (b.bytes.size() >= 340 + trigger.size() &&
        std::equal(trigger.begin(), trigger.end(), b.bytes.begin() + 340))
      triggerBlock = &b;
    else if (b.bytes.size() >= 320)
      settingsBlock = &b;
  }
  ASSERT_NE(settingsBlock, nullptr);
  const uint8_t* s = settingsBlock->bytes.data();
  EXPECT_EQ(u32(s + 40), 18u) << "divider of 10 MHz";
  EXPECT_EQ(u32(s + 48), 0xFFu) << "channel mask";
  // One nibble per channel from byte 188, even channels in the low nibble.
  std::vector<uint8_t> glitchTable(68);
  glitchTable[1] = 0x50;   // channel 3
  glitchTable[35] = 0x05;  // channel 70
  glitchTable[63] = 0x50;  // channel 127
  EXPECT_TRUE(std::equal(glitchTable.begin(), glitchTable.end(), s + 188)) << "glitch filter nibbles";
  // Half of 1 MiS before the trigger, half after; each word counts one less.
  const uint32_t a = u32(s + 308), b = u32(s + 312), c = u32(s + 316);
  EXPECT_EQ(a, b);
  EXPECT_GT(a, 0u);
  EXPECT_EQ(c, a + b + 2);
  EXPECT_NE(triggerBlock, nullptr) << "the trigger image travels behind the header";
  bool started = false, stopped = false;
  for (const Block& blk : blocks) {
    if (blk.type() == 3 && (blk.bytes[21] & 2)) started = true;
    if (blk.type() == 5 && started) stopped = true;
  }
  EXPECT_TRUE(started);
  EXPECT_TRUE(stopped);
}

// The threaded read: the reader streams the capture into the caller's
// buffer until the device's information block reports it complete.
void readThreadHost() {
  ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("rt" + std::to_string(::getpid())).c_str(), 1);
  RunLibraryHost lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(lib.Init(kFamily));
  ASSERT_TRUE(lib.paConnectDev(kSlot, 0, kFamily));
  ASSERT_TRUE(lib.paEnableDL_FW(true));
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kProtocol));
  ASSERT_TRUE(lib.paSetSampleRate(kSlot, 10000000));
  ASSERT_TRUE(lib.paSetChMaskLo(kSlot, 0xFF));
  ASSERT_TRUE(lib.paSendCmd(kSlot, 1, nullptr, 0));

  std::vector<uint32_t> buffer(8u << 18);  // 8 MiB
  EXPECT_EQ(lib.paReadThread(kSlot, buffer.data(), (4u << 20) - 4, false, 10), 0u) << "below 4 MiB";
  ASSERT_EQ(lib.paReadThread(kSlot, buffer.data(), buffer.size() * 4, false, 10), buffer.size() * 4);
  uint64_t kept = 0;
  int32_t state = 0;
  for (int i = 0; i < 2000; ++i) {
    state = lib.paReadThreadStatus(kSlot, &kept);
    if (state >= 4) break;
    ::usleep(5000);
  }
  EXPECT_EQ(state, 5) << "the device reported the capture complete";
  EXPECT_EQ(lib.paReadThreadStatus(kSlot, nullptr), 5);

  simanalyzer::CaptureSettings settings;
  settings.sampleRateHz = 10000000;
  settings.channelMask = 0xFF;
  const std::vector<uint8_t> truth =
      simanalyzer::CaptureFormatter::format(simanalyzer::CaptureEngine::capture(settings, 1));
  ASSERT_EQ(kept, truth.size());
  uint64_t start = 1, write = 0, trigger = 0;
  EXPECT_EQ(lib.paReadThreadInfo(kSlot, &start, &write, &trigger), truth.size());
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(write, truth.size());
  EXPECT_EQ(trigger, write) << "no trigger seen";
  EXPECT_EQ(std::memcmp(buffer.data(), truth.data(), truth.size()), 0);
}

// A logger run through the slot's controller: the simulated analyzer's
// capture drains into a .LOG file; the device reports its memory done and
// the recording ends by itself.
void loggerHost() {
  TempDir folder;
  ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("lg" + std::to_string(::getpid())).c_str(), 1);
  RunLibraryHost lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(lib.Init(kFamily));
  ASSERT_TRUE(lib.paConnectDev(kSlot, 0, kFamily));
  ASSERT_TRUE(lib.paEnableDL_FW(true));
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kProtocol));
  ASSERT_TRUE(lib.paSetSampleRate(kSlot, 10000000));
  ASSERT_TRUE(lib.paSetChMaskLo(kSlot, 0xFF));
  ASSERT_TRUE(lib.paSendCmd(kSlot, 1, nullptr, 0));

  EXPECT_FALSE(lib.laLogStart(kSlot, "/tmp/", nullptr, 0, nullptr, 0, 0)) << "no logger yet";
  ASSERT_TRUE(lib.laLogInit(kSlot));
  const uint8_t params[6] = {1, 2, 3, 4, 5, 6};
  char path[260] = {};
  ASSERT_TRUE(
      lib.laLogStart(kSlot, (folder.path().toStdString() + "/").c_str(), params, 6, path, sizeof path, 0));
  uint8_t header[146];
  int32_t state = 0;
  for (int i = 0; i < 600 && (state = lib.laLogGetInfo(kSlot, header)) != 4; ++i) ::usleep(50000);
  ASSERT_EQ(state, 4) << "ended";
  EXPECT_EQ(lib.laLogGetError(kSlot), 0);
  EXPECT_FALSE(lib.laLogStop(kSlot)) << "nothing left to stop";
  EXPECT_TRUE(lib.laLogClose(kSlot));

  simanalyzer::CaptureSettings settings;
  settings.sampleRateHz = 10000000;
  settings.channelMask = 0xFF;
  const std::vector<uint8_t> truth =
      simanalyzer::CaptureFormatter::format(simanalyzer::CaptureEngine::capture(settings, 1));
  ASSERT_TRUE(lib.laLogReadFile(path)) << path;
  ASSERT_EQ(lib.laLogReadHeader(header, sizeof header), 146);
  EXPECT_EQ(u32(header + 68), truth.size()) << "data bytes";
  EXPECT_EQ(u32(header + 56), kProtocol) << "the firmware the host selected";
  EXPECT_EQ(u32(header + 90), 1u) << "one section";
  std::vector<uint8_t> data(truth.size());
  size_t got = 0;
  for (int32_t n;
       got < data.size() && (n = lib.laLogReadData(data.data() + got, int32_t(data.size() - got))) > 0;)
    got += size_t(n);
  ASSERT_EQ(got, truth.size());
  EXPECT_TRUE(data == truth) << "the capture as the analyzer took it, without its information blocks";
}

TEST(LaCaptureHost, LoggerDrainsTheAnalyzerIntoALogFile) { inFreshProcess(loggerHost); }

TEST(LaCaptureHost, ReadThreadFillsTheCallersBuffer) { inFreshProcess(readThreadHost); }

TEST(LaCaptureHost, DemonstrationModelDeliversItsDemonstrationData) { inFreshProcess(demonstrationHost); }

TEST(LaCaptureHost, SimulatedAnalyzerDeliversItsGroundTruth) { inFreshProcess(simulatedAnalyzerHost); }

}  // namespace
