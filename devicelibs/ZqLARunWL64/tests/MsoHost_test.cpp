// Mixed-signal analyzers through the run library's exports, loaded by path
// as QRX loads it, against the simulated analyzer: connection and the
// mixed-signal pack fallback, LA-mode firmware, the LA-mode stream read
// step by step and by the read thread, the status and calibration items,
// the forced information block, and a logger run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "PollUntil.h"
#include "RunLibraryExports.h"
#include "TempDir.h"
#include "mso/MsoStream.h"
#include "mso/SimMsoBulk.h"

using simanalyzer::MsoStream;
using simanalyzer::SimMsoBulk;

namespace {

constexpr int32_t kSlot = 0;
constexpr int32_t kInitFamily = 4;
constexpr uint32_t kLaMode = 2730;
constexpr uint32_t kTransitionMode = 2230;
constexpr uint32_t kCalibrationMode = 22;
constexpr uint32_t kInfoMarker = 0x96946217;

uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One simulated analyzer of `model` in a process of its own, with the files
// through which it shows what it holds.
struct MsoSession {
  MsoSession(int32_t model, const char* blocks, const char* engine = "") {
    ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
    ::setenv("ZQ_SIM_MODEL", std::to_string(model).c_str(), 1);
    ::setenv("ZQ_SIM_MSO_BLOCKS", blocks, 1);
    ::setenv("ZQ_SIM_MSO_ENGINE", engine, 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    ::setenv("ZQ_IPC_NAMESPACE", ("mso" + std::to_string(::getpid())).c_str(), 1);
    ::setenv("ZQ_SIM_BLOCK_LOG", folder.path().toStdString().c_str(), 1);
    ::setenv("ZQ_SIM_LOG", file("sim.log").c_str(), 1);
  }
  std::string file(const char* name) const { return folder.file(name).toStdString(); }
  int lines(const std::string& text) const {
    std::ifstream in(file("sim.log"));
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (line == "sim:0: " + text) ++n;
    return n;
  }
  std::array<uint32_t, 32> registers() const {
    const std::vector<uint8_t> bytes = fileBytes(file("sim0.registers"));
    std::array<uint32_t, 32> r{};
    for (size_t i = 0; i < r.size() && 4 * i + 4 <= bytes.size(); ++i) r[i] = u32(&bytes[4 * i]);
    return r;
  }
  // Transfers the analyzer's data pipe took.
  size_t transfers() const {
    const std::vector<uint8_t> log = fileBytes(file("sim0.blocks"));
    size_t n = 0;
    for (size_t at = 0; at + 4 <= log.size(); at += 4 + u32(&log[at])) ++n;
    return n;
  }
  std::vector<uint8_t> laRead(RunLibraryExports& lib, size_t bytes) {
    std::vector<uint8_t> data(bytes);
    size_t done = 0;
    while (done < bytes) {
      const int32_t n = lib.laRead(kSlot, reinterpret_cast<uint32_t*>(data.data() + done),
                                   int32_t(std::min<size_t>(bytes - done, MsoStream::kBlockBytes)));
      if (n <= 0) break;
      done += size_t(n);
    }
    data.resize(done);
    return data;
  }

  TempDir folder;
};

// The stream the simulated analyzer sends with `blocks` blocks.
MsoStream streamOf(uint32_t blocks) {
  simanalyzer::MsoStreamSettings settings;
  settings.blocks = blocks;
  return MsoStream(settings);
}

// The trigger a raw capture's trailers mark: sample word index and
// sub-position, or -1 without one.
int64_t markedTrigger(const std::vector<uint8_t>& raw, uint32_t* sub) {
  for (size_t b = 0; b * MsoStream::kBlockBytes + MsoStream::kBlockBytes <= raw.size(); ++b) {
    const uint8_t* trailer = &raw[(b + 1) * MsoStream::kBlockBytes - MsoStream::kTrailerBytes];
    if (!(u32(trailer + 8) & MsoStream::kFlagTrigger)) continue;
    const uint32_t t = u32(trailer + 12) & 0x1FFF;
    *sub = (u32(trailer + 12) >> 16) & 7;
    return int64_t(b * MsoStream::kPayloadWords) + ((-5 - int64_t(t)) & 8191);
  }
  return -1;
}

bool connect(RunLibraryExports& lib) {
  return lib.Init(kInitFamily) && lib.paDevQueryCnt() == 1 && lib.paConnectDev(kSlot, 0, kInitFamily) &&
         lib.paEnableDL_FW(true);
}

// Family 4 (model 403, no POD ports): LA-mode firmware, its register, the
// stream read step by step and stopped, the read thread, the calibration
// firmware and the forced information block of a control-word capture.
void family4Host() {
  MsoSession session(403, "24");
  RunLibraryExports lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(connect(lib));
  int32_t model = 0;
  ASSERT_TRUE(lib.paGetInfo(kSlot, 18, &model));
  EXPECT_EQ(model, 403);
  EXPECT_TRUE(lib.CheckID(20)) << "the family-4 pack";
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kLaMode));
  EXPECT_EQ(session.registers()[0], 1u << 28) << "LA mode on model 403 sets register 0 bit 28 only";

  // Register 12 holds both threshold codes.
  ASSERT_TRUE(lib.paSetLAThresholdEx(kSlot, 1200, 0));
  ASSERT_TRUE(lib.paSetLAThresholdEx(kSlot, 3300, 1));
  ASSERT_TRUE(lib.paSendCmd(kSlot, 6, nullptr, 0));
  const uint32_t thresholds = session.registers()[12];
  EXPECT_NE(thresholds & 0x3FFF, 0u);
  EXPECT_NE(thresholds >> 16, 0u);
  EXPECT_NE(thresholds & 0x3FFF, thresholds >> 16) << "each group its own code";
  EXPECT_EQ(thresholds & 0xC000C000u, 0u) << "two 14-bit codes";

  // Item 28 without POD ports: the 32-byte status, valid by its 0x2686.
  uint8_t status[32] = {};
  ASSERT_TRUE(lib.paGetInfo(kSlot, 28, status));
  const std::vector<uint8_t> expected = SimMsoBulk::statusWords(8, false);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), status));

  // The whole capture, step by step: the trailers mark the trigger.
  const MsoStream stream = streamOf(24);
  const std::vector<uint8_t> truth = stream.capture();
  ASSERT_TRUE(lib.laRun(kSlot));
  const std::vector<uint8_t> raw = session.laRead(lib, truth.size());
  ASSERT_EQ(raw.size(), truth.size());
  EXPECT_TRUE(raw == truth) << "the stream as the analyzer sent it";
  uint32_t sub = 0;
  EXPECT_EQ(markedTrigger(raw, &sub), int64_t(stream.settings().triggerWord));
  EXPECT_EQ(sub, stream.settings().triggerSub);
  ASSERT_TRUE(lib.laStop(kSlot));
  EXPECT_EQ(session.lines("MSO load request 128 with 0 bytes unread"), 1);

  // Stopped half way: the stop drains what is on its way up to the marker.
  ASSERT_TRUE(lib.laRun(kSlot));
  EXPECT_EQ(session.laRead(lib, 3 * MsoStream::kBlockBytes).size(), 3 * MsoStream::kBlockBytes);
  ASSERT_TRUE(lib.laStop(kSlot));
  EXPECT_EQ(session.lines("MSO load request 136: stop"), 2);
  EXPECT_EQ(session.lines("MSO load request 128 with 0 bytes unread"), 2) << "drained up to the marker";
  EXPECT_EQ(session.registers()[0] & 0x80u, 0u) << "stream disabled";

  // The read thread: the last block's trailer ends the capture before the
  // buffer is full; the trigger sits where the trailer put it.
  std::vector<uint32_t> buffer(8u << 18);
  const uint64_t capacity = lib.paReadThread(kSlot, buffer.data(), buffer.size() * 4, false, 50);
  ASSERT_GT(capacity, 0u);
  int32_t state = 0;
  uint64_t kept = 0;
  EXPECT_TRUE(PollUntil([&] { return (state = lib.paReadThreadStatus(kSlot, &kept)) >= 4; }));
  EXPECT_EQ(lib.paReadThreadStatus(kSlot, nullptr), 4) << "ended after the trigger";
  const std::vector<uint32_t> samples = stream.samples();
  ASSERT_EQ(kept, samples.size() * 4);
  EXPECT_LT(kept, capacity);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), buffer.begin()));
  uint64_t start = 1, write = 0, trigger = 0;
  EXPECT_EQ(lib.paReadThreadInfo(kSlot, &start, &write, &trigger), kept);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(write, kept);
  EXPECT_EQ(trigger, stream.settings().triggerWord * 8 + stream.settings().triggerSub)
      << "family 4 in LA mode counts the trigger in 8-byte units";
  ASSERT_TRUE(lib.laStop(kSlot));

  // Calibration firmware: the two halves, the second one read first.
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kCalibrationMode));
  std::vector<uint8_t> calibration(2 * 32768);
  ASSERT_TRUE(lib.paGetInfo(kSlot, 27, calibration.data()));
  const std::vector<uint8_t> first = SimMsoBulk::calibrationHalf(0), second = SimMsoBulk::calibrationHalf(1);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), calibration.begin() + 32768));
  EXPECT_TRUE(std::equal(second.begin(), second.end(), calibration.begin()));

  // Outside LA mode a capture runs on control words; the forced
  // information block comes fresh from the analyzer even while sample data
  // waits ahead of it, and keeps that data for the next queue read.
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kTransitionMode));
  ASSERT_TRUE(lib.paInitReadQueue(kSlot, 64, 0));
  int32_t limit = 4096;
  ASSERT_TRUE(lib.paSetInfo(kSlot, 4115, &limit));
  uint32_t* data = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(lib.paReadQueueData(kSlot, &data, &length));
  ASSERT_EQ(length, 4096);
  const std::vector<uint8_t> block0 = stream.block(0);
  EXPECT_EQ(std::memcmp(data, block0.data(), 4096), 0);
  uint8_t info[1024] = {};
  ASSERT_TRUE(lib.paGetInfo(kSlot, 34, info));
  EXPECT_EQ(u32(info), kInfoMarker);
  EXPECT_EQ(u32(info + 52), MsoStream::kBlockBytes) << "bytes sent when it was asked for";
  const size_t before = session.transfers();
  EXPECT_FALSE(lib.paGetInfo(kSlot, 34, info)) << "sample data still waits";
  EXPECT_EQ(session.transfers(), before) << "without traffic";
  ASSERT_TRUE(lib.paReadQueueData(kSlot, &data, &length));
  ASSERT_GE(length, int32_t(MsoStream::kBlockBytes - 4096));
  EXPECT_EQ(std::memcmp(data, block0.data() + 4096, MsoStream::kBlockBytes - 4096), 0)
      << "the data kept back comes first";
  // The block was asked for: opening the queue again drops what it kept,
  // and the next block can be fetched.
  ASSERT_TRUE(lib.paSetInfo(kSlot, 4115, &limit));
  ASSERT_TRUE(lib.paReadQueueData(kSlot, &data, &length));
  ASSERT_TRUE(lib.paGetInfo(kSlot, 34, info));
  ASSERT_TRUE(lib.paInitReadQueue(kSlot, 64, 0));
  EXPECT_TRUE(lib.paGetInfo(kSlot, 34, info));
  EXPECT_GT(u32(info + 52), MsoStream::kBlockBytes) << "fresh: more has been sent since";
  lib.paCloseReadQueue(kSlot);
  EXPECT_TRUE(lib.paStop(kSlot));

  // A trigger stop alone is the stop request and nothing more.
  const int stops = session.lines("MSO load request 136: stop");
  const int registerLines = session.lines("MSO register ");
  ASSERT_TRUE(lib.laStopEx(kSlot, true, false));
  EXPECT_EQ(session.lines("MSO load request 136: stop"), stops + 1);
  EXPECT_EQ(session.lines("MSO register "), registerLines) << "no register is touched";
}

// Only a family-9 analyzer attached (model 530, POD ports): the family-4
// start falls back to the mixed-signal pack of family 9; LA mode waits for
// the engine, which answers late.
void family9Host() {
  MsoSession session(530, "24", "late");
  RunLibraryExports lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(connect(lib));
  int32_t model = 0;
  ASSERT_TRUE(lib.paGetInfo(kSlot, 18, &model));
  EXPECT_EQ(model, 530);
  EXPECT_TRUE(lib.CheckID(25)) << "the family-9 pack";
  EXPECT_FALSE(lib.CheckID(20)) << "not the family-4 one";
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kLaMode));
  EXPECT_EQ(session.lines("MSO engine control 1"), 2) << "sent again when the engine was late";
  EXPECT_EQ(session.lines("MSO engine control 32"), 1);

  std::vector<uint8_t> status(160, 0xEE);
  ASSERT_TRUE(lib.paGetInfo(kSlot, 24, status.data()));
  const std::vector<uint8_t> words32 = SimMsoBulk::statusWords(32, true);
  EXPECT_TRUE(std::equal(words32.begin(), words32.end(), status.begin())) << "32 status words";
  uint8_t status8[32] = {};
  ASSERT_TRUE(lib.paGetInfo(kSlot, 28, status8));
  const std::vector<uint8_t> words8 = SimMsoBulk::statusWords(8, true);
  EXPECT_TRUE(std::equal(words8.begin(), words8.end(), status8));

  const std::vector<uint8_t> truth = streamOf(24).capture();
  ASSERT_TRUE(lib.laRun(kSlot));
  EXPECT_EQ(session.lines("MSO engine control 4"), 1) << "the stream starts with the engine";
  const std::vector<uint8_t> raw = session.laRead(lib, truth.size());
  EXPECT_TRUE(raw == truth);
  ASSERT_TRUE(lib.laStop(kSlot));
  EXPECT_EQ(session.lines("MSO engine control 8"), 1);
}

// A logger run in LA mode: the stream drains into the .LOG file until the
// stop request (vendor request 136) brings the chunk that ends logging.
void loggerHost() {
  // Long enough never to end before the stop (512 MiB), and bounded all
  // the same should the stop go unheard.
  MsoSession session(403, "16384");
  RunLibraryExports lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  ASSERT_TRUE(connect(lib));
  ASSERT_TRUE(lib.paSelectProtocol(kSlot, kLaMode));
  ASSERT_TRUE(lib.laLogInit(kSlot));
  const uint8_t params[4] = {9, 8, 7, 6};
  char path[260] = {};
  const std::string folder = session.folder.path().toStdString() + "/";
  ASSERT_TRUE(lib.laLogStart(kSlot, folder.c_str(), params, 4, path, sizeof path, 0));
  const std::string streamFile = session.file("sim0.stream");
  EXPECT_TRUE(PollUntil([&] {
    struct stat st {};
    return ::stat(streamFile.c_str(), &st) == 0 && st.st_size >= (2 << 20);
  }));
  EXPECT_EQ(session.lines("MSO load request 136: stop"), 0);
  ASSERT_TRUE(lib.laLogStop(kSlot));
  uint8_t header[146];
  EXPECT_TRUE(PollUntil([&] { return lib.laLogGetInfo(kSlot, header) == 4; }));
  EXPECT_TRUE(lib.laLogClose(kSlot));
  EXPECT_EQ(session.lines("MSO load request 136: stop"), 2) << "the stop request, then the stream stop";
  EXPECT_EQ(session.lines("MSO load request 128 with 0 bytes unread"), 1);

  const std::vector<uint8_t> sent = fileBytes(streamFile);
  ASSERT_GE(sent.size(), 2 * MsoStream::kBlockBytes);
  EXPECT_EQ(u32(&sent[sent.size() - 8]), MsoStream::kStopMarker) << "the last chunk ends logging";
  ASSERT_TRUE(lib.laLogReadFile(path)) << path;
  ASSERT_EQ(lib.laLogReadHeader(header, sizeof header), 146);
  EXPECT_EQ(u32(header + 68), sent.size()) << "data bytes";
  EXPECT_EQ(u32(header + 56), kLaMode);
  std::vector<uint8_t> data(sent.size());
  size_t got = 0;
  for (int32_t n;
       got < data.size() && (n = lib.laLogReadData(data.data() + got, int32_t(data.size() - got))) > 0;)
    got += size_t(n);
  ASSERT_EQ(got, sent.size());
  EXPECT_TRUE(data == sent) << "the logged data are the analyzer's bytes";
}

}  // namespace

TEST(MsoHost, Family4LaModeStreamStatusAndInformation) { EXPECT_PASSES_IN_FRESH_PROCESS(family4Host); }

TEST(MsoHost, Family9ThroughTheMixedSignalFallback) { EXPECT_PASSES_IN_FRESH_PROCESS(family9Host); }

TEST(MsoHost, LoggerEndsAtTheChunkThatEndsLogging) { EXPECT_PASSES_IN_FRESH_PROCESS(loggerHost); }
