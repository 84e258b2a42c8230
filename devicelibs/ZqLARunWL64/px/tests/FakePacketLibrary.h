#pragma once

#include <cstring>
#include <map>
#include <vector>

#include "px/PxPacketFunctions.h"

// A packet library for channel tests: commands are answered at once from a
// table by command id, or held until the test completes them. One instance
// at a time, reached by the plain function pointers.
class FakePacketLibrary {
 public:
  struct Answer {
    uint32_t status = 0;
    std::vector<uint8_t> bytes;
  };
  struct Sent {
    uint32_t commandId = 0;
    std::vector<uint8_t> data;
    uint32_t* status = nullptr;
    void* response = nullptr;
    size_t* size = nullptr;
    size_t capacity = 0;
    bool done = false;
    bool cancelled = false;
  };

  FakePacketLibrary() {
    current() = this;
    functions.SendPktCmd = &Send;
    functions.CancelPktResponse = &Cancel;
    functions.IsPktResponsePending = &Pending;
    functions.WaitForPktResponse = &Wait;
    functions.ReadData = &Read;
    functions.DequeueEvent = &Dequeue;
  }
  ~FakePacketLibrary() { current() = nullptr; }

  void complete(int32_t serial, const Answer& answer) {
    Sent& s = sent.at(serial);
    if (s.cancelled) return;
    if (s.response && s.size) {
      const size_t n = std::min(answer.bytes.size(), s.capacity);
      if (n) std::memcpy(s.response, answer.bytes.data(), n);
      *s.size = n;
    }
    if (s.status) *s.status = answer.status;
    s.done = true;
  }

  zqpx::PxPacketFunctions functions;
  std::map<uint32_t, Answer> answers;  // by command id; others stay pending
  std::map<int32_t, Sent> sent;
  int32_t nextSerial = 1;
  bool failSend = false;
  int cancels = 0;
  std::vector<int32_t> cancelled;

 private:
  static FakePacketLibrary*& current() {
    static FakePacketLibrary* instance = nullptr;
    return instance;
  }
  static int32_t Send(int32_t, uint32_t id, const void* data, size_t size, uint32_t* status, void* response,
                      size_t* responseSize, int32_t) {
    FakePacketLibrary& f = *current();
    if (f.failSend) return -1;
    const int32_t serial = f.nextSerial++;
    Sent s;
    s.commandId = id;
    if (size) s.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    s.status = status;
    s.response = response;
    s.size = responseSize;
    s.capacity = responseSize ? *responseSize : 0;
    if (responseSize) *responseSize = 0;
    if (status) *status = 0;
    f.sent[serial] = s;
    const auto answer = f.answers.find(id);
    if (answer != f.answers.end()) f.complete(serial, answer->second);
    return serial;
  }
  static bool Cancel(int32_t, int32_t serial) {
    FakePacketLibrary& f = *current();
    const auto it = f.sent.find(serial);
    if (it == f.sent.end()) return false;
    it->second.cancelled = true;
    it->second.response = nullptr;
    it->second.size = nullptr;
    it->second.status = nullptr;
    ++f.cancels;
    f.cancelled.push_back(serial);
    return true;
  }
  static bool Pending(int32_t, int32_t serial) {
    FakePacketLibrary& f = *current();
    const auto it = f.sent.find(serial);
    return it != f.sent.end() && !it->second.done && !it->second.cancelled;
  }
  static int32_t Wait(int32_t device, const int32_t* serials, size_t count, int32_t) {
    for (size_t i = 0; i < count; ++i)
      if (serials[i] > 0 && !Pending(device, serials[i])) return serials[i];
    return 0;
  }
  static bool Read(int32_t, void* buffer, int32_t* length) {
    std::memset(buffer, 0x5C, static_cast<size_t>(*length));
    return true;
  }
  static int32_t Dequeue(int32_t, uint32_t* topics, void*, uint32_t* length, int32_t) {
    topics[0] = 42;
    *length = 0;
    return 1;
  }
};
