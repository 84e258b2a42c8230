// The protocol-analyzer read queue: the information block is taken out of
// the data stream wherever it lands, the data around it reaches the next
// queue read, and a block's lost tail is dropped when it turns up.
#include <gtest/gtest.h>

#include <QMutex>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "la/LaDevicePort.h"
#include "la/cCaptureBuffer.h"
#include "la/cPaReadQueue.h"

namespace {

// Each read hands out the next scripted piece (an empty piece is a read
// that brings nothing); the script's end reads as silence.
class ScriptedPort : public LaDevicePort {
 public:
  QMutex& DeviceLock() override { return lock_; }
  int Family() const override { return family; }
  bool LaModeFirmware() override { return false; }
  bool DdrMode() const override { return false; }
  uint16_t ControlFlags() const override { return flags_; }
  void SetControlFlags(uint16_t flags) override { flags_ = flags; }
  bool SendControl(int) override {
    // A non-recursive mutex refuses a second lock while anyone holds it.
    if (lock_.tryLock()) {
      lock_.unlock();
      ++unlockedSends;
    }
    sent.push_back(flags_);
    return true;
  }
  int32_t ReadBlock(void* buffer, int32_t bytes) override {
    if (pieces.empty()) return 0;
    std::vector<uint8_t> piece = pieces.front();
    pieces.pop_front();
    const size_t n = std::min<size_t>(piece.size(), size_t(bytes));
    std::copy(piece.begin(), piece.begin() + std::ptrdiff_t(n), static_cast<uint8_t*>(buffer));
    return int32_t(n);
  }
  void SetWaitTimeOut(uint32_t) override {}
  void ClearLeakData() override {}
  bool HasDevice() const override { return true; }
  uint32_t CurrentFirmware() const override { return 0; }
  uint32_t ModelCode() const override { return 0; }
  uint32_t ModelNumber() const override { return 0; }
  uint64_t SampleRate() const override { return 0; }

  // The packet analyzers: the block from the command channel, the data
  // pieces from the data channel.
  bool PxFetchInfo(uint8_t* block) override {
    ++pxFetches;
    if (pxBlock.empty()) return false;
    std::copy(pxBlock.begin(), pxBlock.end(), block);
    return true;
  }
  int32_t PxReadData(void* buffer, int32_t bytes) override {
    ++pxReads;
    if (pxPieces.empty()) return 0;
    std::vector<uint8_t> piece = pxPieces.front();
    pxPieces.pop_front();
    const size_t n = std::min<size_t>(piece.size(), size_t(bytes));
    std::copy(piece.begin(), piece.begin() + std::ptrdiff_t(n), static_cast<uint8_t*>(buffer));
    return int32_t(n);
  }

  int family = 1;
  std::deque<std::vector<uint8_t>> pieces, pxPieces;
  std::vector<uint16_t> sent;
  std::vector<uint8_t> pxBlock;
  int pxFetches = 0, pxReads = 0;
  int unlockedSends = 0;

 private:
  QMutex lock_;
  uint16_t flags_ = 0;
};

std::vector<uint8_t> data(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i);
  return v;
}

std::vector<uint8_t> infoBlock(uint16_t counterA = 1, uint16_t counterB = 2, bool complete = false) {
  std::vector<uint8_t> b(1024, 0);
  b[0] = 0x17, b[1] = 0x62, b[2] = 0x94, b[3] = 0x96;
  b[44] = uint8_t(counterA), b[46] = uint8_t(counterB);
  b[48] = complete ? 1 : 0;
  return b;
}

std::vector<uint8_t> join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Queue {
  ScriptedPort port;
  cCaptureBuffer buffer{1};
  std::array<uint8_t, 1024> latest{};
  cPaReadQueue queue{port, buffer, latest};
  Queue() { queue.OpenReadQueue(64); }
  std::vector<uint8_t> read() {
    uint32_t* out = nullptr;
    int32_t length = 0;
    queue.ReadQueueData(&out, &length);
    const auto* p = reinterpret_cast<const uint8_t*>(out);
    return p ? std::vector<uint8_t>(p, p + length) : std::vector<uint8_t>();
  }
};

TEST(PaReadQueue, InformationBlockIsTakenOutWhereverItLands) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> pieces;  // what the device sends after the request
    std::vector<uint8_t> queued;               // what the next queue read returns first
  };
  const auto before = data(200, 1), after = data(300, 50), next = data(100, 9);
  const auto block = infoBlock(3, 4, true);
  const std::vector<uint8_t> head(block.begin(), block.begin() + 824), tail(block.begin() + 824, block.end());
  const Case cases[] = {
      {"a piece that begins with the block", {block, next}, next},
      {"data before the block",
       {join(before, head), join(tail, after), next},
       join(join(before, after), next)},
      {"the block split over two reads", {head, join(tail, after), next}, join(after, next)},
  };
  for (const Case& c : cases) {
    Queue q;
    q.port.pieces.assign(c.pieces.begin(), c.pieces.end());
    EXPECT_TRUE(q.queue.GetFWInfo(true)) << c.what;
    EXPECT_TRUE(q.queue.InfoComplete()) << c.what;
    EXPECT_TRUE(std::equal(block.begin(), block.end(), q.latest.begin())) << c.what;
    EXPECT_TRUE(q.buffer.DeviceComplete()) << c.what;
    q.queue.SetReadLimit(nullptr);
    // The queue read asks for no new block within two seconds.
    EXPECT_EQ(q.read(), c.queued) << c.what;
  }
}

TEST(PaReadQueue, AQueueReadAsksForTheBlockHoldingTheDeviceLock) {
  Queue q;
  const auto block = infoBlock(3, 4), next = data(100, 9);
  q.port.pieces = {block, next};
  // The queue asks for a new block once two seconds have passed.
  std::this_thread::sleep_for(std::chrono::milliseconds(cPaReadQueue::kInfoIntervalMs + 50));
  const int sentBefore = int(q.port.sent.size());
  EXPECT_EQ(q.read(), next);
  EXPECT_TRUE(q.queue.InfoComplete());
  EXPECT_GT(int(q.port.sent.size()), sentBefore) << "the request went out";
  EXPECT_EQ(q.port.unlockedSends, 0) << "every control word went out under the device lock";
}

TEST(PaReadQueue, LostTailIsDroppedWhenItArrives) {
  Queue q;
  const auto block = infoBlock();
  q.port.pieces.push_back(std::vector<uint8_t>(block.begin(), block.begin() + 600));
  for (int i = 0; i < cPaReadQueue::kEmptyTailReads; ++i) q.port.pieces.push_back({});
  q.queue.GetFWInfo(true);
  EXPECT_FALSE(q.queue.InfoComplete());
  EXPECT_EQ(q.queue.PendingTail(), 424);
  const auto rest = data(500, 77);
  q.port.pieces.push_back(join(std::vector<uint8_t>(block.begin() + 600, block.end()), rest));
  EXPECT_EQ(q.read(), rest) << "exactly the missing bytes are dropped";
  EXPECT_EQ(q.queue.PendingTail(), 0);
}

TEST(PaReadQueue, TenUnchangedBlocksResetTheInformation) {
  Queue q;
  for (int i = 0; i < cPaReadQueue::kUnchangedLimit; ++i) {
    q.port.pieces.push_back(infoBlock(5, 5));
    q.queue.GetFWInfo(true);
  }
  EXPECT_EQ(std::count(q.port.sent.begin(), q.port.sent.end(), 0x20), 2);
}

TEST(PaReadQueue, ReadLimitIsWholeKibibytesOfAtLeastFour) {
  struct Case {
    int32_t limit;
    size_t read;
  };
  const Case cases[] = {{1, 4096},
                        {4097, 5120},
                        {0, 64 * 1024},
                        {-5, 64 * 1024},
                        // Limits above the read's room do not cut it, up to the largest.
                        {INT32_MAX, 64 * 1024},
                        {INT32_MAX - 1000, 64 * 1024}};
  for (const Case& c : cases) {
    Queue q;
    q.queue.SetReadLimit(&c.limit);
    q.port.pieces.push_back(data(70000, 3));
    EXPECT_EQ(q.read().size(), c.read) << c.limit;
  }
}

// Family 11: the block comes from the packet command channel, so the data
// channel's bytes are all data, even those that look like a block, and a
// queue read gathers pieces until a little over 10 KiB or 30 empty reads.
TEST(PaReadQueue, PacketAnalyzersDeliverTheirDataChannelWhole) {
  Queue q;
  q.port.family = 11;
  q.port.pxBlock = infoBlock(5, 6, true);
  const auto a = data(6000, 1), b = infoBlock(7, 7), c = data(5000, 3), d = data(700, 8);
  q.port.pxPieces = {a, {}, b, c, d};
  EXPECT_EQ(q.read(), join(join(a, b), c)) << "stops once past 10 KiB; the empty read is skipped";
  for (uint16_t flags : q.port.sent)
    EXPECT_FALSE(flags & LaDevicePort::kFlagRequest) << "no information request on the data channel";
  EXPECT_TRUE(std::equal(q.port.pxBlock.begin(), q.port.pxBlock.end(), q.latest.begin()));
  EXPECT_TRUE(q.buffer.DeviceComplete());
  EXPECT_GE(q.port.pxFetches, 1);

  // What is left comes next; then 30 empty reads end a read with nothing.
  EXPECT_EQ(q.read(), d);
  const int reads = q.port.pxReads;
  EXPECT_TRUE(q.read().empty());
  EXPECT_EQ(q.port.pxReads - reads, 30);

  // No block held: the fetch fails and leaves the latest block alone.
  q.port.pxBlock.clear();
  EXPECT_FALSE(q.queue.GetFWInfo(true));
  EXPECT_EQ(q.latest[44], 5);
}

}  // namespace
