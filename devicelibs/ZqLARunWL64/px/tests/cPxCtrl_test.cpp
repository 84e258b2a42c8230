#include "px/cPxCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FakePacketLibrary.h"
#include "px/PxExports.h"

namespace {

using zqpx::cPxCtrl;

uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

std::vector<uint8_t> command(uint32_t id, const std::vector<uint8_t>& payload = {}) {
  std::vector<uint8_t> c(12 + payload.size(), 0);
  for (int i = 0; i < 4; ++i) c[i] = static_cast<uint8_t>(id >> (8 * i));
  for (int i = 0; i < 4; ++i) c[4 + i] = static_cast<uint8_t>(payload.size() >> (8 * i));
  std::copy(payload.begin(), payload.end(), c.begin() + 12);
  return c;
}

struct Channel : ::testing::Test {
  Channel() : px(nullptr, 3) { px.SetPacketFunctions(&lib.functions); }
  uint32_t send(uint32_t id, const std::vector<uint8_t>& payload = {}) {
    const std::vector<uint8_t> c = command(id, payload);
    uint32_t serial = 0;
    EXPECT_EQ(px.SendCommand(c.data(), static_cast<int32_t>(c.size()), &serial, 3000, false), 0);
    return serial;
  }
  FakePacketLibrary lib;
  cPxCtrl px;
};

// Answers are never dropped: once 64 wait to be taken, a further command is
// refused before it is sent.
TEST_F(Channel, TheSixtyFifthUnansweredCommandIsRefusedAndNothingIsDropped) {
  px.EnableInfoPolling(true);
  px.PollInfo();  // serial 1: the information request
  ASSERT_EQ(lib.sent.at(1).commandId, cPxCtrl::kCmdInfo);
  for (int i = 0; i < 63; ++i) send(0x80000100);
  EXPECT_EQ(px.PendingCount(), 64u);
  const size_t sent = lib.sent.size();
  const std::vector<uint8_t> c = command(0x80000100, {});
  uint32_t serial = 0;
  EXPECT_EQ(px.SendCommand(c.data(), static_cast<int32_t>(c.size()), &serial, 3000, false), -1);
  EXPECT_EQ(lib.sent.size(), sent) << "nothing reaches the device";
  EXPECT_TRUE(lib.cancelled.empty()) << "no answer is given up";
  EXPECT_EQ(px.PendingCount(), 64u);
  uint8_t record[64];
  uint32_t info = 1;
  EXPECT_EQ(px.ReadPx(128, record, sizeof(record), &info), -1) << "still pending, still listed";
}

TEST_F(Channel, AnAnswerIsTakenOnceItIsCompleteWithItsHeader) {
  uint32_t serial = send(0x80000123, {9, 8, 7});
  EXPECT_EQ(lib.sent.at(static_cast<int32_t>(serial)).data, std::vector<uint8_t>({9, 8, 7}));
  uint8_t record[64] = {};
  EXPECT_EQ(zqpx::PxRead(&px, 128, reinterpret_cast<uint32_t*>(record), sizeof(record), &serial), -1);
  lib.complete(static_cast<int32_t>(serial), {5, {1, 2, 3, 4, 5, 6}});
  ASSERT_EQ(zqpx::PxRead(&px, 128, reinterpret_cast<uint32_t*>(record), sizeof(record), &serial), 26);
  EXPECT_EQ(get32(record), 0x45525850u);
  EXPECT_EQ(get32(record + 4), 0x80000123u);
  EXPECT_EQ(get32(record + 8), 6u);
  EXPECT_EQ(get32(record + 12), serial);
  EXPECT_EQ(get32(record + 16), 5u);
  EXPECT_EQ(record[25], 6);
  EXPECT_EQ(px.TakenCount(), 1);
  EXPECT_EQ(zqpx::PxRead(&px, 128, reinterpret_cast<uint32_t*>(record), sizeof(record), &serial), -1)
      << "taken once";
  EXPECT_EQ(zqpx::PxRead(&px, 128, reinterpret_cast<uint32_t*>(record), sizeof(record), nullptr), -1);
}

TEST_F(Channel, ReadsWritesAndEventsByKind) {
  uint8_t buffer[8] = {};
  EXPECT_EQ(px.ReadPx(254, buffer, 8, nullptr), 0);
  EXPECT_EQ(px.ReadPx(1, nullptr, 8, nullptr), 0);
  EXPECT_EQ(px.ReadPx(1, buffer, 0, nullptr), 0);
  EXPECT_EQ(px.ReadPx(1, buffer, 8, nullptr), 8);
  EXPECT_EQ(buffer[7], 0x5C);
  std::vector<uint8_t> c = command(0x80000200, {1, 2, 3, 4});
  c[4] = 200;  // a payload length beyond the buffer is cut to what is there
  uint32_t serial = 0;
  ASSERT_EQ(
      zqpx::PxWrite(&px, reinterpret_cast<uint32_t*>(c.data()), static_cast<int32_t>(c.size()), &serial), 0);
  EXPECT_EQ(lib.sent.at(static_cast<int32_t>(serial)).data.size(), 4u);
  EXPECT_EQ(px.WritePx(c.data(), 11, &serial), -1);
  uint32_t topics[3] = {};
  uint32_t length = 0;
  EXPECT_EQ(zqpx::PxDequeueEvent(&px, reinterpret_cast<uintptr_t>(topics), 0,
                                 reinterpret_cast<uintptr_t>(&length), 0),
            1);
  EXPECT_EQ(topics[0], 42u);

  cPxCtrl unbound(nullptr, 0);
  EXPECT_EQ(unbound.ReadPx(1, buffer, 8, nullptr), -1);
  EXPECT_EQ(unbound.DequeuePxEvent(topics, nullptr, &length, 0), -1);
  EXPECT_EQ(unbound.CallCommand(0x80000001, nullptr, 0, nullptr, nullptr), cPxCtrl::kSendFailed);
  EXPECT_FALSE(unbound.Sync(10));
  EXPECT_FALSE(zqpx::PxInit(nullptr));
  EXPECT_EQ(zqpx::PxRead(nullptr, 128, nullptr, 0, nullptr), -1);
}

TEST_F(Channel, CallsReportTheAnswersStatusOrTheirOwnCodes) {
  lib.answers[0x80000300] = {3, {0xAA, 0xBB, 0xCC}};
  uint8_t answer[2] = {};
  uint32_t size = sizeof(answer);
  EXPECT_EQ(px.CallCommand(0x80000300, nullptr, 0, answer, &size), 3);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(answer[1], 0xBB);
  EXPECT_EQ(px.CallCommand(0x80000301, nullptr, 0, nullptr, nullptr), cPxCtrl::kNoAnswer);
  EXPECT_EQ(lib.cancels, 2) << "the answered command is released, the unanswered one cancelled";
  EXPECT_EQ(px.PendingCount(), 0u);
  lib.failSend = true;
  EXPECT_EQ(px.CallCommand(0x80000300, nullptr, 0, nullptr, nullptr), cPxCtrl::kSendFailed);
  lib.failSend = false;
  lib.answers[cPxCtrl::kCmdPing] = {0, {}};
  EXPECT_TRUE(zqpx::PxInit(&px));
  lib.answers[cPxCtrl::kCmdPing] = {1, {}};
  EXPECT_FALSE(px.Sync(100));
}

TEST_F(Channel, RegisterTransfersPickTheirCommandByBus) {
  lib.answers[cPxCtrl::kCmdBus0Read] = {0, {0x11, 0x22, 0x33}};
  lib.answers[cPxCtrl::kCmdBus0Write] = {0, {}};
  lib.answers[cPxCtrl::kCmdBus1Read] = {0, {0x44}};
  lib.answers[cPxCtrl::kCmdProbeBusMode] = {0, {}};
  struct Case {
    int bus;
    bool write;
    uint32_t id;
    std::vector<uint8_t> payload;
  } cases[] = {{0, false, cPxCtrl::kCmdBus0Read, {0x50, 2}},
               {0, true, cPxCtrl::kCmdBus0Write, {0x50, 0xA0, 0xA1}},
               {1, false, cPxCtrl::kCmdBus1Read, {0x50, 2}},
               {2, false, cPxCtrl::kCmdBus1Read, {0x50, 2}},
               {2, true, cPxCtrl::kCmdBus1Read, {0x50, 0xA0, 0xA1}}};
  for (const Case& c : cases) {
    uint8_t data[2] = {0xA0, 0xA1};
    const bool ok = px.RegisterTransfer(data, 2, c.bus, 0x50, c.write);
    const auto& last = lib.sent.rbegin()->second;
    EXPECT_EQ(last.commandId, c.id) << c.bus << c.write;
    EXPECT_EQ(last.data, c.payload) << c.bus << c.write;
    if (c.id == cPxCtrl::kCmdBus0Read) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(data[1], 0x22);
    }
    if (c.bus == 1) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(data[0], 0x44);
      EXPECT_EQ(data[1], 0xA1) << "only the bytes that came back";
    }
  }
  EXPECT_TRUE(px.SetProbeBusMode(1));
  EXPECT_EQ(lib.sent.rbegin()->second.data, std::vector<uint8_t>({1}));
}

TEST_F(Channel, TheInformationBlockKeepsTheLastGoodAnswer) {
  std::vector<uint8_t> block(1024, 0);
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) block[4 * i + b] = static_cast<uint8_t>(0x96946217u >> (8 * b));
  block[100] = 0x77;
  px.EnableInfoPolling(true);
  uint8_t out[1024] = {};
  EXPECT_FALSE(px.ReadInfo(out, false)) << "requested now, not in yet";
  ASSERT_EQ(lib.sent.size(), 1u);
  lib.complete(1, {0, block});
  ASSERT_TRUE(px.ReadInfo(out, false));
  EXPECT_EQ(out[100], 0x77);
  EXPECT_EQ(get32(out + 16), 0x96946217u) << "the opening marker words are copied behind the first half";
  EXPECT_EQ(get32(out + 28), 0x96946217u);

  // A short answer leaves the block as it was and asks again at once.
  EXPECT_TRUE(px.ReadInfo(out, true));
  const int32_t second = lib.nextSerial - 1;
  ASSERT_EQ(lib.sent.at(second).commandId, cPxCtrl::kCmdInfo);
  lib.complete(second, {0, std::vector<uint8_t>(500, 0x01)});
  std::memset(out, 0, sizeof(out));
  EXPECT_TRUE(px.ReadInfo(out, false));
  EXPECT_EQ(out[100], 0x77);
  EXPECT_EQ(lib.sent.rbegin()->second.commandId, cPxCtrl::kCmdInfo) << "refresh set: requested again";

  EXPECT_TRUE(zqpx::PxClose(&px));
  EXPECT_FALSE(px.ReadInfo(out, false));
  EXPECT_EQ(px.PendingCount(), 0u);
}

}  // namespace
