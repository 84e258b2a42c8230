#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "PacketHost.h"
#include "PollUntil.h"
#include "TempDir.h"
#include "packet/LaStreamPattern.h"
#include "packet/SimPacketCommands.h"

namespace {

using namespace simanalyzer;
using Clock = std::chrono::steady_clock;

void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint32_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}
int64_t msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(PacketDevice, PingRoundTripsAndAnswersLandInTheCallersBuffer) {
  PacketHost host;
  ASSERT_NE(host.handle, nullptr) << ::dlerror();
  ASSERT_NE(host.connect(), 0);
  EXPECT_EQ(host.GetTestCode(host.device, 24, nullptr), 600);
  EXPECT_TRUE(host.IsConnect(host.device));
  EXPECT_EQ(host.call(kPktCmdPing, std::vector<uint8_t>(16, 0).data(), 16), 0);

  // An answer larger than the caller's buffer keeps what fits.
  std::vector<uint8_t> info(100, 0xEE);
  size_t size = info.size();
  ASSERT_EQ(host.call(kPktCmdInfo, nullptr, 0, info.data(), &size), 0);
  EXPECT_EQ(size, 100u);
  EXPECT_EQ(get32(info.data()), 0x96946217u);

  // Register write then read through the device (answers of odd length are
  // padded in the stream).
  const std::vector<uint8_t> write = {0x10, 0xA1, 0xB2, 0xC3};
  ASSERT_EQ(host.call(kPktCmdBus1Write, write.data(), write.size()), 0);
  const uint8_t read[2] = {0x10, 3};
  uint8_t answer[8] = {};
  size = sizeof(answer);
  ASSERT_EQ(host.call(kPktCmdBus1Read, read, 2, answer, &size), 0);
  ASSERT_EQ(size, 3u);
  EXPECT_EQ(std::vector<uint8_t>(answer, answer + 3), std::vector<uint8_t>({0xA1, 0xB2, 0xC3}));
  EXPECT_EQ(host.call(0x80001234, nullptr, 0), 1) << "an unknown command answers with its status";

  // Serials and the commands' state.
  EXPECT_FALSE(host.IsPktResponsePending(host.device, 0));
  EXPECT_FALSE(host.CancelPktResponse(host.device, 999999));
  const int32_t none[2] = {0, -3};
  EXPECT_EQ(host.WaitForPktResponse(host.device, none, 2, 10), 0);
}

// The device takes no command for a while: senders beyond the credit wait
// for it, and fail when it does not come in time.
TEST(PacketDevice, CommandsBeyondTheCreditWaitAndTimeOut) {
  PacketHost host;
  ASSERT_NE(host.connect(), 0);
  std::vector<uint8_t> hold;
  put32(hold, 1500);
  ASSERT_EQ(host.call(kSimCmdHold, hold.data(), hold.size()), 0);
  std::vector<int32_t> serials;
  for (int i = 0; i < 14; ++i) {
    serials.push_back(host.SendPktCmd(host.device, kPktCmdPing, nullptr, 0, nullptr, nullptr, nullptr, 1000));
    ASSERT_GT(serials.back(), 0) << i;
  }
  EXPECT_TRUE(host.IsPktResponsePending(host.device, serials[0]));
  EXPECT_EQ(host.SendPktCmd(host.device, kPktCmdPing, nullptr, 0, nullptr, nullptr, nullptr, 0), -1)
      << "16 slots give a credit of 14 commands";
  const auto start = Clock::now();
  EXPECT_EQ(host.SendPktCmd(host.device, kPktCmdPing, nullptr, 0, nullptr, nullptr, nullptr, 200), -1);
  EXPECT_GE(msSince(start), 200);
  // The waits wasted serials; the held commands are answered when the hold ends.
  EXPECT_EQ(host.WaitForPktResponse(host.device, &serials.back(), 1, 5000), serials.back());
  for (int32_t serial : serials) EXPECT_FALSE(host.IsPktResponsePending(host.device, serial));
}

// The release of held commands makes the read thread write a flow-control
// word before it reads the DMA state that grants the credit: a sender that
// waited for credit with the write lock held would starve it until its own
// time-out.
TEST(PacketDevice, AWaitingSenderDoesNotStallTheReadThread) {
  PacketHost host;
  ASSERT_NE(host.connect(), 0);
  std::vector<uint8_t> hold;
  put32(hold, 200);
  ASSERT_EQ(host.call(kSimCmdHold, hold.data(), hold.size()), 0);
  for (int i = 0; i < 14; ++i)
    ASSERT_GT(host.SendPktCmd(host.device, kPktCmdPing, nullptr, 0, nullptr, nullptr, nullptr, 1000), 0);
  const auto start = Clock::now();
  uint32_t status = 7;
  const int32_t serial =
      host.SendPktCmd(host.device, kPktCmdPing, nullptr, 0, &status, nullptr, nullptr, 8000);
  ASSERT_GT(serial, 0);
  EXPECT_LT(msSince(start), 4000) << "the sender got its credit when the device granted it";
  EXPECT_EQ(host.WaitForPktResponse(host.device, &serial, 1, 3000), serial);
  EXPECT_EQ(status, 0u);
}

TEST(PacketDevice, EventsReachDequeueEvent) {
  PacketHost host;
  ASSERT_NE(host.connect(), 0);
  auto raise = [&](uint32_t a, uint32_t b, uint32_t c, const std::string& payload, uint32_t flags = 0) {
    std::vector<uint8_t> data;
    for (uint32_t x : {a, b, c, flags}) put32(data, x);
    data.insert(data.end(), payload.begin(), payload.end());
    return host.call(kSimCmdEmitEvent, data.data(), data.size());
  };
  ASSERT_EQ(raise(7, 8, 9, "0123456789"), 0);
  ASSERT_EQ(raise(1, 1, 1, "", 1), 0) << "announces a wrong length: dropped";
  ASSERT_EQ(raise(4, 5, 6, ""), 0);
  uint32_t topics[3] = {};
  uint8_t small[4];
  uint32_t length = sizeof(small);
  EXPECT_EQ(host.DequeueEvent(host.device, topics, small, &length, 2000), -1) << "10 bytes do not fit in 4";
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(host.DequeueEvent(host.device, topics, small, nullptr, 0), -1);
  char payload[64] = {};
  length = sizeof(payload);
  // Every pointer is needed, even when the payload would fit.
  EXPECT_EQ(host.DequeueEvent(host.device, nullptr, payload, &length, 0), -1);
  EXPECT_EQ(host.DequeueEvent(host.device, topics, nullptr, &length, 0), -1);
  ASSERT_EQ(host.DequeueEvent(host.device, topics, payload, &length, 0), 1);
  EXPECT_EQ(std::vector<uint32_t>(topics, topics + 3), std::vector<uint32_t>({7, 8, 9}));
  EXPECT_EQ(std::string(payload, length), "0123456789");
  length = sizeof(payload);
  ASSERT_EQ(host.DequeueEvent(host.device, topics, payload, &length, 2000), 1);
  EXPECT_EQ(topics[0], 4u);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(host.DequeueEvent(host.device, topics, payload, &length, 0), 0);

  // A caller that never takes its events does not make the queue grow
  // without end: the oldest go.
  constexpr int kRaised = 4096 + 3;
  for (int i = 0; i < kRaised; ++i) ASSERT_EQ(raise(100 + i, 0, 0, ""), 0) << i;
  length = sizeof(payload);
  ASSERT_EQ(host.DequeueEvent(host.device, topics, payload, &length, 2000), 1);
  EXPECT_EQ(topics[0], 103u);
  int left = 1;
  while (host.DequeueEvent(host.device, topics, payload, &length, 0) == 1) ++left;
  EXPECT_EQ(left, 4096);

  // A disconnect wakes a waiting reader.
  std::atomic<long> reader{0};
  auto waiting = std::async(std::launch::async, [&] {
    uint32_t t[3];
    uint32_t n = sizeof(payload);
    reader = CurrentThreadId();
    return host.DequeueEvent(host.device, t, payload, &n, 20000);
  });
  ASSERT_TRUE(PollUntil([&] { return reader != 0 && ThreadSleeps(reader); })) << "the reader waits";
  EXPECT_NE(host.ConnectDev(0, false), 0u);
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 0);
}

// Bitstreams (the last chunk reboots the FPGA) and a processor image go
// down in chunks; the device reports each ready.
TEST(PacketDevice, ImagesDownloadInChunksAndTheDeviceReportsReady) {
  TempDir temp;
  const std::string logFile = temp.file("pkt.log").toStdString();
  const std::string dumps = temp.file("dumps").toStdString();
  PacketHost host(logFile, dumps);
  ASSERT_NE(host.connect(), 0);
  std::vector<uint8_t> bitstream(2 * 256000 + 77);
  for (size_t i = 0; i < bitstream.size(); ++i) bitstream[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  std::vector<uint8_t> processor(256001, 0x5A);
  std::memcpy(processor.data(),
              "\x7F"
              "ELF",
              4);

  // One chunk, first thing after connecting: the DMA state stands at tag 0,
  // which a final chunk must not carry, so a PING moves it on first.
  const std::vector<uint8_t> single(bitstream.begin(), bitstream.begin() + 256000);
  ASSERT_TRUE(host.LoadFpgaFw(host.device, single.data(), static_cast<int32_t>(single.size())));
  ASSERT_TRUE(host.LoadFpgaFw(host.device, bitstream.data(), static_cast<int32_t>(bitstream.size())));
  ASSERT_TRUE(host.LoadFpgaFw(host.device, processor.data(), static_cast<int32_t>(processor.size())));
  EXPECT_FALSE(host.LoadFpgaFw(host.device, nullptr, 10));

  uint32_t topics[3];
  uint8_t payload[16];
  std::vector<uint32_t> ready;
  for (int i = 0; i < 3; ++i) {
    uint32_t length = sizeof(payload);
    ASSERT_EQ(host.DequeueEvent(host.device, topics, payload, &length, 3000), 1);
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(topics[0], kSimTopicDevice);
    ready.push_back(topics[1]);
  }
  EXPECT_EQ(ready, std::vector<uint32_t>({kSimTopicFpgaReady, kSimTopicFpgaReady, kSimTopicProcessorReady}));

  uint8_t report[28] = {};
  size_t size = sizeof(report);
  ASSERT_EQ(host.call(kSimCmdReport, nullptr, 0, report, &size), 0);
  EXPECT_EQ(get32(report), processor.size());
  EXPECT_EQ(get32(report + 4), fnv1a(processor));
  EXPECT_EQ(get32(report + 8), bitstream.size());
  EXPECT_EQ(get32(report + 12), fnv1a(bitstream));

  // A chunk the device refuses fails the download.
  std::vector<uint8_t> status;
  put32(status, 5);
  ASSERT_EQ(host.call(kSimCmdChunkStatus, status.data(), status.size()), 0);
  EXPECT_FALSE(host.LoadFpgaFw(host.device, processor.data(), static_cast<int32_t>(processor.size())));

  // Host data travels as an axis packet.
  ASSERT_TRUE(host.WriteData(host.device, "abcde", 5));
  ASSERT_EQ(host.call(kSimCmdReport, nullptr, 0, report, &size), 0);
  EXPECT_EQ(get32(report + 24), 8u) << "5 bytes padded to 8";

  host.Deinit();
  host.connected = false;
  const std::string log = PacketHost::readFile(logFile);
  for (const char* line :
       {"PktIOParser::ParsePktIO: Performed resync", "LoadFpgaFw: size=512077 mode=DRAM chunks=3",
        "LoadFpgaFw: sending 2 chunk(s) in parallel", "LoadFpgaFw: advancing DMA state with PING (nxt=00)",
        "LoadFpgaFw: bitstream finalization complete", "LoadFpgaFw: size=256001 mode=ELF chunks=2",
        "LoadFpgaFw: chunk 0 failed with status 00000005", "Event enqueued: topic: [1, 2, 0], payload_len: 8",
        "DMA State Changed: STATE: K, NXT: 00, NAK: 00, Size: 04, Slots[u2]: 0,0,0,0"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  const std::string folder = dumps + "/SIM600-0/";
  const std::string written = PacketHost::readFile(folder + "write.bin");
  EXPECT_GT(written.size(), bitstream.size() + processor.size());
  EXPECT_EQ(PacketHost::readFile(folder + "axis82.tx.bin"), "abcde");
  EXPECT_FALSE(PacketHost::readFile(folder + "read.bin").empty());
  EXPECT_FALSE(PacketHost::readFile(folder + "axis8f.rx.bin").empty());
}

// 256 MiB of LA data in packets of random size, with packets of an unknown
// axis and resync words between them, read in 4 MiB pieces and compared
// with the pattern as it arrives.
TEST(PacketDevice, LaStreamArrivesByteExactUnderFlowControl) {
  PacketHost host;
  ASSERT_NE(host.connect(), 0);
  constexpr uint64_t kTotal = 256ull << 20;
  constexpr uint32_t kSeed = 0xC0FFEE;
  std::vector<uint8_t> start;
  put32(start, static_cast<uint32_t>(kTotal));
  put32(start, static_cast<uint32_t>(kTotal >> 32));
  put32(start, kSeed);
  put32(start, 1);
  ASSERT_EQ(host.call(kSimCmdStream, start.data(), start.size()), 0);
  host.SetWaitTimeOut(host.device, 2000);

  constexpr int32_t kPiece = 4 << 20;
  std::vector<uint8_t> got(kPiece), expected(kPiece);
  uint64_t offset = 0;
  int emptyReads = 0;
  // A read in the middle takes a small odd amount, so the next starts off
  // any word boundary.
  int32_t odd = 4093;
  while (offset < kTotal && emptyReads < 5) {
    int32_t length = static_cast<int32_t>(std::min<uint64_t>(odd ? odd : kPiece, kTotal - offset));
    odd = 0;
    if (!host.ReadData(host.device, got.data(), &length) || length <= 0) {
      ++emptyReads;
      continue;
    }
    simanalyzer::LaStreamPattern::fill(kSeed, offset, expected.data(), static_cast<size_t>(length));
    if (std::memcmp(got.data(), expected.data(), static_cast<size_t>(length)) != 0) {
      size_t at = 0;
      while (got[at] == expected[at]) ++at;
      FAIL() << "differs at " << offset + at << " in a read of " << length << " from " << offset;
    }
    offset += static_cast<uint64_t>(length);
  }
  EXPECT_EQ(offset, kTotal);
  int32_t length = 16;
  host.SetWaitTimeOut(host.device, 50);
  EXPECT_FALSE(host.ReadData(host.device, got.data(), &length)) << "nothing beyond the stream";
  EXPECT_EQ(host.call(kPktCmdPing, nullptr, 0), 0) << "commands still work after the stream";
}

// Reads that end inside a word give their bytes back as credit all the same.
TEST(PacketDevice, OddReadsReturnEveryByteAsCredit) {
  PacketHost host;
  ASSERT_NE(host.connect(), 0);
  constexpr uint32_t kTotal = 16 << 20;
  std::vector<uint8_t> start;
  for (uint32_t x : {kTotal, 0u, 5u, 0u}) put32(start, x);
  ASSERT_EQ(host.call(kSimCmdStream, start.data(), start.size()), 0);
  host.SetWaitTimeOut(host.device, 2000);
  std::vector<uint8_t> got(1048579);
  uint64_t offset = 0;
  while (offset < kTotal) {
    int32_t length = static_cast<int32_t>(std::min<uint64_t>(got.size(), kTotal - offset));
    ASSERT_TRUE(host.ReadData(host.device, got.data(), &length)) << offset;
    offset += static_cast<uint64_t>(length);
  }
  uint8_t report[36] = {};
  size_t size = sizeof(report);
  ASSERT_EQ(host.call(kSimCmdReport, nullptr, 0, report, &size), 0);
  ASSERT_EQ(size, sizeof(report));
  EXPECT_EQ(get32(report + 28), kTotal / 4);
}

TEST(PacketDevice, OneReaderAtATimeOversizedCommandsRefusedAndReconnectRestartsTheChannel) {
  TempDir temp;
  const std::string logFile = temp.file("pkt.log").toStdString();
  PacketHost host(logFile);
  ASSERT_NE(host.connect(), 0);
  host.SetWaitTimeOut(host.device, 1500);
  auto first = std::async(std::launch::async, [&] {
    uint8_t buffer[64];
    int32_t length = sizeof(buffer);
    return host.ReadData(host.device, buffer, &length);
  });
  ASSERT_TRUE(PollUntil([&] { return FileHolds(logFile, "LA Read: start"); }))
      << "the first read is under way";
  uint8_t buffer[64];
  int32_t length = sizeof(buffer);
  EXPECT_FALSE(host.ReadData(host.device, buffer, &length));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(first.get()) << "no LA data: the first read times out";

  // Lengths that do not fit the packet header's 16-bit fields.
  const std::vector<uint8_t> big(0x40000, 0);
  EXPECT_EQ(host.SendPktCmd(host.device, kPktCmdPing, big.data(), big.size(), nullptr, nullptr, nullptr, 100),
            -1);
  EXPECT_FALSE(host.WriteData(host.device, big.data(), 0x10000));

  EXPECT_NE(host.ConnectDev(0, false), 0u);
  EXPECT_FALSE(host.IsConnect(host.device));
  EXPECT_NE(host.ConnectDev(0, true), 0u);
  EXPECT_EQ(host.call(kPktCmdPing, nullptr, 0), 0) << "the restarted read thread serves commands";
  host.Deinit();
  host.connected = false;
  const std::string log = PacketHost::readFile(logFile);
  for (const char* line :
       {"LA Read: rejected, read already active", "(timeout)", "start_read_thread: read thread restarted"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace
