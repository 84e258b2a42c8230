#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "params/ControllerClock.h"
#include "params/PacketLink.h"

// A device on the other end of the packet link: it records what the
// controller sends and answers reads from a queue of prepared answers (an
// empty queue is a silent device).
class FakeLink : public zqparams::PacketLink {
 public:
  struct TcaCall {
    std::vector<uint8_t> data;
    int32_t length, port, value, write;
  };
  struct ControlCall {
    uint8_t request;
    std::vector<uint8_t> data;
  };

  bool WriteData(uint32_t, const uint8_t* data, int32_t length) override {
    writes.emplace_back(data, data + length);
    return true;
  }
  bool ReadData(uint32_t, uint8_t* buffer, int32_t* length) override {
    ++reads;
    if (clock != nullptr) clock->SleepMs(readCostMs);
    if (answers.empty()) {
      *length = 0;
      return false;
    }
    const std::vector<uint8_t> answer = answers.front();
    answers.pop_front();
    const std::size_t n = answer.size() < static_cast<std::size_t>(*length) ? answer.size() : *length;
    std::memcpy(buffer, answer.data(), n);
    *length = static_cast<int32_t>(answer.size());  // a faulty device may claim more
    return true;
  }
  bool RW_TCA(uint32_t, uint8_t* data, int32_t length, int32_t port, int32_t value, int32_t write) override {
    tca.push_back({std::vector<uint8_t>(data, data + (length > 0 ? length : 0)), length, port, value, write});
    return true;
  }
  bool WriteToCtrlEndPoint(uint32_t, uint8_t request, uint16_t, uint16_t, uint8_t* data,
                           int32_t length) override {
    control.push_back({request, std::vector<uint8_t>(data, data + length)});
    return true;
  }
  bool ReadFromCtrlEndPoint(uint32_t, uint8_t request, uint16_t, uint16_t, uint8_t* data,
                            int32_t* length) override {
    control.push_back({request, {}});
    for (int32_t i = 0; i < *length; ++i) data[i] = static_cast<uint8_t>(0xE0 + i);
    return true;
  }

  std::vector<std::vector<uint8_t>> writes;
  std::deque<std::vector<uint8_t>> answers;
  std::vector<TcaCall> tca;
  std::vector<ControlCall> control;
  int reads = 0;
  zqparams::ControllerClock* clock = nullptr;
  uint32_t readCostMs = 0;
};

// Time that passes only when the controller sleeps.
class FakeClock : public zqparams::ControllerClock {
 public:
  uint64_t NowMs() override { return now; }
  void SleepMs(uint32_t ms) override { now += ms; }
  uint64_t now = 1000000;
};

// A 32-byte message with the given u32 fields.
inline std::vector<uint8_t> Message(std::initializer_list<std::pair<std::size_t, uint32_t>> fields) {
  std::vector<uint8_t> m(32, 0);
  for (const auto& f : fields) {
    for (int i = 0; i < 4; ++i) m[f.first + i] = static_cast<uint8_t>(f.second >> (8 * i));
  }
  return m;
}
inline std::vector<uint8_t> RegisterWrite(uint32_t index, uint32_t value) {
  return Message({{0, 0x57421206}, {4, 0x10000 + index}, {8, value}});
}
inline std::vector<uint8_t> EngineControl(uint32_t code) { return Message({{0, 0x29993275}, {4, code}}); }
inline std::vector<uint8_t> ReadRequest(uint32_t selector, uint32_t count) {
  return Message({{20, 0x57423275}, {24, selector}, {28, count}});
}
