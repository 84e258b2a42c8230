#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "CaptureFormatter.h"
#include "SimBusFixture.h"
#include "SimInstrumentBulk.h"
#include "zqplatform/Sleep.h"

namespace {

class Transfers : public SimBusFixture {
 protected:
  simanalyzer::SimInstrumentBulk& instrument(int d) {
    return *static_cast<simanalyzer::SimInstrumentBulk*>(bus_->device(static_cast<size_t>(d)).bulkHandler());
  }
  // A command block of `type`, padded to 1024 bytes.
  static std::vector<uint8_t> commandBlock(uint8_t type) {
    std::vector<uint8_t> block(1024, 0);
    zqusb::writeI32(&block[16], 0x17629496);
    block[20] = type;
    return block;
  }
};

TEST_F(Transfers, CommandBlocksReachTheAnalyzerAndTheCaptureComesBack) {
  bus(1);
  ASSERT_EQ(startAndConnectAll(), 1);
  simanalyzer::CaptureSettings settings;
  settings.sampleCount = 300000;  // more than one 64 KiB chunk... and not a multiple of it
  instrument(0).setCaptureSettings(settings);

  ASSERT_TRUE(WriteCmd(0, 1, 0x1234));
  std::vector<uint8_t> settingsBlock = commandBlock(1);
  // 10 MHz: divider 200 MHz / 10 MHz - 2 = 18; channels 0-7.
  zqusb::writeI32(&settingsBlock[40], 18);
  zqusb::writeI32(&settingsBlock[48], 0xFF);
  ASSERT_TRUE(WriteData(0, settingsBlock.data(), static_cast<int32_t>(settingsBlock.size())));
  const std::vector<uint8_t> start = commandBlock(3);
  ASSERT_TRUE(WriteData(0, start.data(), static_cast<int32_t>(start.size())));
  const auto blocks = instrument(0).blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_TRUE(blocks[0].control);
  EXPECT_EQ(blocks[0].controlCode, 1u);
  EXPECT_EQ(blocks[0].controlValue, 0x1234u);
  EXPECT_EQ(blocks[1].type, 1);
  EXPECT_EQ(blocks[2].type, 3);

  const simanalyzer::SampleTruth truth = instrument(0).lastCapture();
  EXPECT_EQ(truth.settings.sampleRateHz, 10000000u) << "the rate the settings block encodes";
  EXPECT_EQ(truth.settings.channelMask, 0xFFu);
  const std::vector<uint8_t> expected = simanalyzer::CaptureFormatter::format(truth);
  ASSERT_EQ(expected.size(), 600000u);
  std::vector<uint8_t> data(expected.size());
  int32_t length = static_cast<int32_t>(data.size());
  ASSERT_TRUE(ReadData(0, data.data(), &length));
  ASSERT_EQ(length, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(data, expected);

  // The information block comes when asked for (bit 1 of the flag word).
  std::vector<uint8_t> request = commandBlock(3);
  request[21] = 2;
  ASSERT_TRUE(WriteData(0, request.data(), static_cast<int32_t>(request.size())));
  std::vector<uint8_t> info(1024);
  length = 1024;
  ASSERT_TRUE(ReadData(0, info.data(), &length));
  ASSERT_EQ(length, 1024);
  EXPECT_EQ(static_cast<uint32_t>(zqusb::readI32(&info[0])), 0x96946217u);
  EXPECT_EQ(zqusb::readI32(&info[48]) & 1, 1) << "capture complete";
}

TEST_F(Transfers, ReadFaultsAreReportedAndNeverHang) {
  simanalyzer::SimTransport& sim = bus(1);
  ASSERT_EQ(startAndConnectAll(), 1);
  const std::vector<uint8_t> payload(50000, 0x5A);
  uint8_t buffer[50000];

  // Stalled pipe: the read times out, nothing arrives.
  ASSERT_NE(SetWaitTimeOut(0, 30), 0);
  sim.device(0).queueIn(payload.data(), payload.size());
  sim.device(0).faults().stallBulkIn = true;
  int32_t length = 10;
  const uint64_t before = zqplatform::monotonicMs();
  EXPECT_FALSE(ReadData(0, buffer, &length));
  EXPECT_EQ(length, 0);
  EXPECT_LT(zqplatform::monotonicMs() - before, 2000u);
  sim.device(0).faults().stallBulkIn = false;

  // Short reads: every transfer brings half; the count tells.
  sim.device(0).faults().shortReads = true;
  length = 1000;
  EXPECT_TRUE(ReadData(0, buffer, &length));
  EXPECT_EQ(length, 500);
  sim.device(0).faults().shortReads = false;

  // Garbage: the bytes arrive but are not the analyzer's.
  sim.device(0).faults().garbageReads = true;
  length = 1000;
  EXPECT_TRUE(ReadData(0, buffer, &length));
  EXPECT_EQ(length, 1000);
  EXPECT_NE(std::vector<uint8_t>(buffer, buffer + 1000),
            std::vector<uint8_t>(payload.begin(), payload.begin() + 1000));
  sim.device(0).faults().garbageReads = false;

  // Left-over data is drained.
  ClearLeakData(0);
  EXPECT_EQ(sim.device(0).queuedInBytes(), 0u);

  // Unplugged: every transfer fails, and WriteCmd says so.
  sim.device(0).faults().unplugged = true;
  EXPECT_FALSE(WriteCmd(0, 2, 0));
  EXPECT_FALSE(WriteData(0, payload.data(), 100));
  length = 100;
  EXPECT_FALSE(ReadData(0, buffer, &length));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(IsConnect(0));
}

TEST_F(Transfers, ControlRequestsAndExpanders) {
  simanalyzer::SimTransport& sim = bus(1);
  ASSERT_EQ(startAndConnectAll(), 1);
  uint8_t status[16] = {};
  int32_t length = 16;
  ASSERT_TRUE(ReadFromCtrlEndPoint(0, 0xBB, 0, 1, status, &length));
  EXPECT_EQ(length, 16);
  uint8_t parameter[8] = {0x55, 7};
  ASSERT_TRUE(WriteToCtrlEndPoint(0, 0xC2, 0, 0, parameter, 8));
  EXPECT_EQ(sim.device(0).parameter(0x55), 7);
  length = 16;
  EXPECT_FALSE(ReadFromCtrlEndPoint(0, 0x42, 0, 0, status, &length)) << "unknown request stalls";

  uint8_t mask = 0;
  EXPECT_TRUE(RW_TCA(0, &mask, -1, 0, 0, 0));
  EXPECT_NE(mask, 0);
  uint8_t dac[2] = {0x31, 0x80};
  ASSERT_TRUE(RW_TCA(0, dac, 2, 1, 0x20, 1));
  const auto writes = sim.device(0).expanderWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], (std::vector<uint8_t>{0x31, 0x80}));
  EXPECT_FALSE(RW_TCA(0, dac, 2, 9, 0, 1)) << "no such port";
}

TEST_F(Transfers, ReadsGoOnWhileOtherThreadsRescanAndReconnect) {
  simanalyzer::SimTransport& sim = bus(3);
  ASSERT_EQ(startAndConnectAll(), 3);
  const int reader = indexOfPath("sim:0");
  SetWaitTimeOut(reader, 200);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread readThread([&] {
    std::vector<uint8_t> chunk(4096, 0xA5), buffer(4096);
    while (!stop) {
      sim.device(0).queueIn(chunk.data(), chunk.size());
      int32_t length = 4096;
      if (ReadData(reader, buffer.data(), &length) && length == 4096) ++reads;
    }
  });
  // On a loaded machine the read thread may not get a turn within 40
  // rounds: go on reconnecting until it has read, within a bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int round = 0; round < 40 || (reads.load() == 0 && std::chrono::steady_clock::now() < deadline); ++round) {
    EXPECT_EQ(GetDeviceCnt(), 3);
    const int other = indexOfPath(round % 2 ? "sim:1" : "sim:2");
    EXPECT_TRUE(ConnectDev(other, false));
    EXPECT_TRUE(ConnectDev(other, true));
    EXPECT_TRUE(ConnectDev(reader, true)) << "reconnecting the device being read replaces its connection";
  }
  stop = true;
  readThread.join();
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
