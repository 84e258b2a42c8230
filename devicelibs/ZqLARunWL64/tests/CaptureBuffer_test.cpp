// The capture buffer's pre-trigger window and the word formats of the
// pre-processors, block by block.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "la/cCaptureBuffer.h"
#include "la/cPreProcThread.h"

namespace {

constexpr uint64_t kBytes = 4u << 20;  // the smallest buffer a capture takes
constexpr uint64_t kWords = kBytes / 4;

struct Capture {
  explicit Capture(int family = 1, cPreProcThread::Format format = cPreProcThread::Format::TransitionMode)
      : buffer(family), converter(buffer, running, format) {}
  uint64_t prepare(bool minimal, int32_t percent, uint64_t rate = 100000000) {
    return buffer.Prepare(out.data(), out.size() * 4, rate, minimal, percent);
  }
  std::vector<uint32_t> out = std::vector<uint32_t>(kWords);
  std::atomic<bool> running{true};
  cCaptureBuffer buffer;
  cPreProcThread converter;
};

TEST(CaptureBuffer, PreTriggerWindowFollowsTheRequestedShare) {
  struct Case {
    bool minimal;
    int32_t percent;
    uint64_t window;  // words kept before the trigger
  };
  const uint64_t hundredth = kWords / 100;
  const Case cases[] = {{true, 40, hundredth},
                        {false, 40, 40 * hundredth},
                        {false, 100, 50 * hundredth},
                        {false, 250, 50 * hundredth},
                        {false, 0, 0}};
  for (const Case& c : cases) {
    Capture cap;
    ASSERT_EQ(cap.prepare(c.minimal, c.percent), kBytes);
    std::vector<uint32_t> quiet(kWords / 2, 0x1);  // no trigger bit
    cap.converter.ConvertBlock(quiet.data(), quiet.size());
    EXPECT_EQ(cap.buffer.KeptBytes(), std::min<uint64_t>(quiet.size(), c.window) * 4) << c.percent;
    EXPECT_EQ(cap.buffer.GetState(),
              c.window < quiet.size() ? cCaptureBuffer::kWindowFull : cCaptureBuffer::kFilling);
    const uint32_t trigger[] = {0x40000002u, 0x3u};
    cap.converter.ConvertBlock(trigger, 2);
    EXPECT_EQ(cap.buffer.GetState(), cCaptureBuffer::kTriggered);
    EXPECT_EQ(cap.buffer.KeptBytes(), (std::min<uint64_t>(quiet.size(), c.window) + 2) * 4);
  }
}

TEST(CaptureBuffer, RefusesSmallBuffersAndKeepsWholeRecordsInsideTheCallersBuffer) {
  Capture cap;
  EXPECT_EQ(cap.buffer.Prepare(cap.out.data(), kBytes - 4, 1000, false, 50), 0u);
  ASSERT_TRUE(cap.buffer.SetGranularity(3));
  const uint64_t capacity = cap.prepare(false, 50);
  EXPECT_LE(capacity, kBytes) << "never past the caller's buffer";
  EXPECT_EQ(capacity / 4 % 3, 0u);
  EXPECT_FALSE(cap.buffer.SetGranularity(8193));
}

TEST(CaptureBuffer, MsoTrailerMarksTheTriggerAndEndsTheCapture) {
  Capture cap(4, cPreProcThread::Format::MsoLaMode);
  ASSERT_GT(cap.prepare(false, 50), 0u);
  // 16 payload words and the trailer; the trigger at word (-5 - t) mod 8192.
  std::vector<uint32_t> block(20);
  for (uint32_t i = 0; i < 16; ++i) block[i] = 100 + i;
  const uint32_t t = 8192 - 5 - 6;  // word 6
  block[18] = 2;                    // the trigger lies in this block
  block[19] = t | (5u << 16);       // sub-position 5
  cap.converter.ConvertBlock(block.data(), block.size());
  EXPECT_TRUE(cap.buffer.Triggered());
  EXPECT_EQ(cap.buffer.TriggerPosition(), 6u);
  EXPECT_EQ(cap.buffer.TriggerSubPosition(), 5u);
  EXPECT_EQ(cap.buffer.KeptBytes(), 16u * 4);
  EXPECT_FALSE(cap.buffer.IsDone());
  block[18] = 1;  // the last block of the capture
  cap.converter.ConvertBlock(block.data(), block.size());
  EXPECT_TRUE(cap.buffer.IsDone()) << "ended though far from full";
  EXPECT_EQ(cap.out[16], 100u);
}

TEST(CaptureBuffer, TimeStampFormatsMergeDurations) {
  auto record = [](uint32_t value, uint32_t duration, bool trigger = false) {
    return 0x80000000u | (trigger ? 1u << 28 : 0) | (duration << 16) | value;
  };
  auto stamp = [](uint32_t d) { return 0xC0000000u | d; };
  struct Case {
    const char* what;
    cPreProcThread::Format format;
    std::vector<uint32_t> in, out;
  };
  const Case cases[] = {
      {"repeats collapse into one time stamp",
       cPreProcThread::Format::TimeStamp16,
       {0x1234, record(7, 3), record(7, 4), record(7, 5), record(9, 2)},
       {record(7, 0), stamp(9), record(9, 2)}},
      {"a repeat with the trigger closes its sum",
       cPreProcThread::Format::TimeStamp16,
       {record(7, 3), record(7, 4, true), record(7, 5)},
       {record(7, 0), stamp(4), stamp(5)}},
      {"stamps add up",
       cPreProcThread::Format::TimeStampOthers,
       {stamp(10), stamp(20), 0x00000042, record(1, 0), stamp(5)},
       {stamp(30), record(1, 0), stamp(5)}},
      {"no word holds more than 29 bits",
       cPreProcThread::Format::TimeStampOthers,
       {stamp(0x1FFFFFF0), stamp(0x20), record(1, 0)},
       {stamp(0x1FFFFFF0), stamp(0x20), record(1, 0)}},
  };
  for (const Case& c : cases) {
    Capture cap(0, c.format);
    ASSERT_GT(cap.prepare(false, 100), 0u);
    cap.converter.ConvertBlock(c.in.data(), c.in.size());
    const std::vector<uint32_t> got(cap.out.begin(), cap.out.begin() + cap.buffer.WritePosition());
    EXPECT_EQ(got, c.out) << c.what;
  }
}

}  // namespace
