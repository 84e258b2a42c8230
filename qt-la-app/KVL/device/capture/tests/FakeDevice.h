#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <map>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/DeviceApi.h"

// A recording stand-in for the device run library: fills DeviceApi's table
// with functions that write every call (name and arguments, blocks passed
// by address as hex bytes) into `calls`, serve captured bytes from
// `memory` through laRead, answer laReadFWInfo from a script of
// firmware-information blocks and run a PC-RAM read thread from a script
// of states.
struct FakeDevice {
  std::vector<std::string> calls;
  std::vector<QByteArray> images;  // paSendCmd type 1 payloads
  std::vector<int> imageSlots;     // and the slot each went to
  bool protocolLoads = true;
  // laRead
  std::vector<uint8_t> memory;
  size_t readPos = 0;
  // laReadFWInfo: the block of each call in turn, the last one repeated.
  std::vector<QByteArray> fwBlocks;
  size_t fwIndex = 0;
  // Per slot instead, when given for the slot.
  std::map<int, std::vector<QByteArray>> fwBySlot;
  std::map<int, size_t> fwIndexBySlot;
  // PC-RAM read thread: state of each paReadThreadStatus call, the last one repeated.
  std::vector<int32_t> threadStates;
  size_t threadIndex = 0;
  uint64_t transferredPerTick = 0;
  bool refuseReadThread = false;
  uint64_t transferred = 0;
  uint8_t* ring = nullptr;
  uint64_t ringSize = 0;
  uint64_t ringStart = 0;
  uint64_t ringEnd = 0;
  // Logger file read back through laLogReadFile / laLogReadData.
  std::vector<uint8_t> logData;
  size_t logPos = 0;
  bool logOpens = true;
  // laLogGetInfo states in turn, the last one repeated.
  std::vector<int32_t> logStates;
  size_t logStateIndex = 0;
  int32_t podIds[4] = {0, 0, 0, 0};
  int32_t podKind = 1;
  int32_t podChannels = 16;
  // Indexed id lists of paGetInfo by their count item (the entry item
  // follows it): the index in the first word, the id at byte 20.
  std::map<int, std::vector<int32_t>> idLists;

  static inline FakeDevice* current = nullptr;

  // Calls whose text starts with prefix, in order.
  std::vector<std::string> CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
  bool Has(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
  // Index of the first call equal to text at or after from; -1 when none.
  int IndexOf(const std::string& call, int from = 0) const {
    for (size_t i = size_t(from); i < calls.size(); ++i)
      if (calls[i] == call) return int(i);
    return -1;
  }

  static QByteArray FwBlock(uint32_t storedUnits, bool finished, uint32_t word14, bool memoryValid = true) {
    QByteArray b(1024, '\0');
    auto put = [&b](int word, uint32_t v) { std::memcpy(b.data() + 4 * word, &v, 4); };
    for (int w = 0; w < 8; ++w) put(w, 0x96946217u);
    put(10, storedUnits);
    put(12, finished ? 1u : 0u);
    put(14, word14);
    put(22, memoryValid ? 0x20u : 0u);
    return b;
  }

  void Install();
  static std::string Hex(const void* p, int n);
};

inline std::string FakeDevice::Hex(const void* p, int n) {
  std::string s;
  const auto* b = static_cast<const uint8_t*>(p);
  char h[3];
  for (int i = 0; i < n; ++i) {
    std::snprintf(h, sizeof h, "%02x", b[i]);
    s += h;
  }
  return s;
}

namespace fakedevice {

inline std::string Args() { return std::string(); }
template <typename T, typename... R>
std::string Args(T first, R... rest) {
  std::string s = std::to_string(first);
  const std::string more = Args(rest...);
  return more.empty() ? s : s + "," + more;
}
template <typename... A>
inline void Note(const char* name, A... args) {
  FakeDevice::current->calls.push_back(std::string(name) + "(" + Args(args...) + ")");
}
inline std::string HexU64(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
  return b;
}

}  // namespace fakedevice

inline void FakeDevice::Install() {
  current = this;
  DeviceApi::Clear();
  auto& t = DeviceApi::table;
  t.paSelectProtocolOC = [](int32_t s, uint32_t id, uint64_t rate, bool hr, bool oc) {
    fakedevice::Note("paSelectProtocolOC", s, id, rate, int(hr), int(oc));
    return current->protocolLoads;
  };
  t.paSetWatchDog = [](int32_t s, int32_t v) {
    fakedevice::Note("paSetWatchDog", s, v);
    return true;
  };
  t.paSetAutoRef = [](int32_t s, int32_t v) {
    fakedevice::Note("paSetAutoRef", s, v);
    return true;
  };
  t.paSetStateModeEx = [](int32_t s, bool clock, uint64_t block) {
    current->calls.push_back("paSetStateModeEx(" + std::to_string(s) + "," + std::to_string(int(clock)) +
                             "," + Hex(reinterpret_cast<const void*>(block), 36) + ")");
    return true;
  };
  t.laStop = [](int32_t s) {
    fakedevice::Note("laStop", s);
    return true;
  };
  t.paStop = [](int32_t s) {
    fakedevice::Note("paStop", s);
    return true;
  };
  t.laRun = [](int32_t s) {
    fakedevice::Note("laRun", s);
    return true;
  };
  t.paSetSampleRate = [](int32_t s, uint64_t r) {
    fakedevice::Note("paSetSampleRate", s, r);
    return true;
  };
  t.paSetChWidth = [](int32_t s, int32_t w) {
    fakedevice::Note("paSetChWidth", s, w);
    return true;
  };
  t.paEnablePureLAMode = [](int32_t s, bool e) {
    fakedevice::Note("paEnablePureLAMode", s, int(e));
    return true;
  };
  t.paEnableLAMode = [](int32_t s, bool e) {
    fakedevice::Note("paEnableLAMode", s, int(e));
    return true;
  };
  t.paEnableNoPAMode = [](int32_t s, bool e) {
    fakedevice::Note("paEnableNoPAMode", s, int(e));
    return true;
  };
  t.paSetSchmittEnable = [](int32_t s, bool e) {
    fakedevice::Note("paSetSchmittEnable", s, int(e));
    return true;
  };
  t.paSetLAThresholdEx = [](int32_t s, int32_t mv, uint32_t pod) {
    fakedevice::Note("paSetLAThresholdEx", s, mv, pod);
    return true;
  };
  t.paSendCmd = [](int32_t s, int32_t type, void* data, int32_t n) {
    if (type == 1 && data) {
      current->images.push_back(QByteArray(static_cast<const char*>(data), n));
      current->imageSlots.push_back(s);
    }
    fakedevice::Note("paSendCmd", s, type, n);
    return true;
  };
  t.paSetTrigDelay = [](int32_t s, uint32_t d) {
    fakedevice::Note("paSetTrigDelay", s, d);
    return true;
  };
  t.paSetChannelDeskew = [](int32_t s, uint64_t block, uint32_t n) {
    current->calls.push_back("paSetChannelDeskew(" + std::to_string(s) + "," +
                             Hex(reinterpret_cast<const void*>(block), int(n)) + "," + std::to_string(n) +
                             ")");
    return true;
  };
  t.paSetPassCnt = [](int32_t s, uint32_t n) {
    fakedevice::Note("paSetPassCnt", s, n);
    return true;
  };
  t.paSetChMaskLo = [](int32_t s, uint64_t m) {
    current->calls.push_back("paSetChMaskLo(" + std::to_string(s) + "," + fakedevice::HexU64(m) + ")");
    return true;
  };
  t.paSetChMaskHi = [](int32_t s, uint64_t m) {
    current->calls.push_back("paSetChMaskHi(" + std::to_string(s) + "," + fakedevice::HexU64(m) + ")");
    return true;
  };
  t.paSetDDRParam = [](int32_t s, uint32_t item, uint64_t v) {
    fakedevice::Note("paSetDDRParam", s, item, v);
    return true;
  };
  t.paSetInfo = [](int32_t s, int32_t item, void* v) {
    fakedevice::Note("paSetInfo", s, item, *static_cast<int32_t*>(v));
    return true;
  };
  t.paGetInfo = [](int32_t s, int32_t item, void* buffer) {
    fakedevice::Note("paGetInfo", s, item);
    if (item == 30) {
      auto* ids = static_cast<int16_t*>(buffer);
      for (int p = 0; p < 4; ++p) ids[p] = int16_t(current->podIds[p]);
      return true;
    }
    for (const auto& list : current->idLists) {
      auto* words = static_cast<int32_t*>(buffer);
      if (item == list.first) {
        words[0] = int32_t(list.second.size());
        return true;
      }
      if (item == list.first + 1) {
        const int32_t i = words[0];
        if (i < 0 || size_t(i) >= list.second.size()) return false;
        words[5] = list.second[size_t(i)];
        return true;
      }
    }
    if (item == 15) {
      auto* b = static_cast<uint8_t*>(buffer);
      std::memcpy(b, &current->podKind, 4);
      std::memcpy(b + 8, &current->podChannels, 4);
      b[12] = 0;
      return true;
    }
    return false;
  };
  t.paEnableExtPin = [](int32_t s, bool e) {
    fakedevice::Note("paEnableExtPin", s, int(e));
    return true;
  };
  t.paSetGlitchFilter = [](int32_t s, uint64_t block, int32_t n, int32_t width) {
    current->calls.push_back("paSetGlitchFilter(" + std::to_string(s) + "," +
                             Hex(reinterpret_cast<const void*>(block), n) + "," + std::to_string(n) + "," +
                             std::to_string(width) + ")");
    return true;
  };
  t.paSetTrigOutBehavior = [](int32_t s, bool level, uint32_t v) {
    fakedevice::Note("paSetTrigOutBehavior", s, int(level), v);
    return true;
  };
  t.laSetTrigState = [](int32_t s, int32_t state) {
    fakedevice::Note("laSetTrigState", s, state);
    return true;
  };
  t.laSetTrigPos = [](int32_t s, int32_t mib, uint32_t pct) {
    fakedevice::Note("laSetTrigPos", s, mib, pct);
    return true;
  };
  t.paSetTrigIn = [](int32_t s, bool e) {
    fakedevice::Note("paSetTrigIn", s, int(e));
    return true;
  };
  t.laRead = [](int32_t s, uint32_t* buffer, int32_t bytes) -> int32_t {
    fakedevice::Note("laRead", s, bytes);
    FakeDevice& d = *current;
    const size_t n = std::min(size_t(bytes), d.memory.size() - std::min(d.readPos, d.memory.size()));
    if (n) std::memcpy(buffer, d.memory.data() + d.readPos, n);
    d.readPos += n;
    return int32_t(n);
  };
  t.laReadFWInfo = [](int32_t slot, void* buffer, int32_t size) -> int32_t {
    FakeDevice& d = *current;
    auto own = d.fwBySlot.find(slot);
    if (own != d.fwBySlot.end() && !own->second.empty()) {
      size_t& i = d.fwIndexBySlot[slot];
      const QByteArray& b = own->second[std::min(i, own->second.size() - 1)];
      ++i;
      std::memcpy(buffer, b.constData(), size_t(std::min<int>(size, b.size())));
      return size;
    }
    if (d.fwBlocks.empty()) return 0;
    const QByteArray& b = d.fwBlocks[std::min(d.fwIndex, d.fwBlocks.size() - 1)];
    ++d.fwIndex;
    std::memcpy(buffer, b.constData(), size_t(std::min<int>(size, b.size())));
    return size;
  };
  t.paReadThread = [](int32_t s, void* buffer, uint64_t bytes, bool minimal, int32_t pct) -> uint64_t {
    fakedevice::Note("paReadThread", s, bytes, int(minimal), pct);
    if (current->refuseReadThread) return 0;
    current->ring = static_cast<uint8_t*>(buffer);
    current->ringSize = bytes;
    return bytes;
  };
  t.paReadThreadStatus = [](int32_t, uint64_t* kept) -> int32_t {
    FakeDevice& d = *current;
    const int32_t state =
        d.threadStates.empty() ? 0 : d.threadStates[std::min(d.threadIndex, d.threadStates.size() - 1)];
    ++d.threadIndex;
    d.transferred += d.transferredPerTick;
    *kept = d.transferred;
    return state;
  };
  t.laLogReadFile = [](const char* path) {
    current->calls.push_back(std::string("laLogReadFile(") + path + ")");
    current->logPos = 0;
    return current->logOpens;
  };
  t.laLogReadHeader = [](void* header, int32_t size) -> int32_t {
    std::memset(header, 0, size_t(size));
    const uint64_t bytes = current->logData.size();
    if (size >= 76) std::memcpy(static_cast<uint8_t*>(header) + 68, &bytes, 8);
    return size;
  };
  t.laLogReadData = [](void* buffer, int32_t bytes) -> int32_t {
    FakeDevice& d = *current;
    const size_t n = std::min(size_t(bytes), d.logData.size() - std::min(d.logPos, d.logData.size()));
    if (n) std::memcpy(buffer, d.logData.data() + d.logPos, n);
    d.logPos += n;
    return int32_t(n);
  };
  t.laLogInit = [](int32_t s) {
    fakedevice::Note("laLogInit", s);
    return true;
  };
  t.laLogStart = [](int32_t s, const char* folder, const void*, int32_t length, char* path, int32_t size,
                    uint64_t split) {
    current->calls.push_back("laLogStart(" + std::to_string(s) + "," + folder + "," +
                             std::to_string(length > 0) + "," + std::to_string(split) + ")");
    std::snprintf(path, size_t(size), "%s/LA_0001.tmp", folder);
    return true;
  };
  t.laLogGetInfo = [](int32_t, void*) -> int32_t {
    FakeDevice& d = *current;
    const int32_t state =
        d.logStates.empty() ? 0 : d.logStates[std::min(d.logStateIndex, d.logStates.size() - 1)];
    ++d.logStateIndex;
    return state;
  };
  t.laLogGetError = [](int32_t) -> int32_t { return 0; };
  t.laLogClose = [](int32_t s) {
    fakedevice::Note("laLogClose", s);
    return true;
  };
  t.laLogStop = [](int32_t s) {
    fakedevice::Note("laLogStop", s);
    return true;
  };
  t.laLogCancel = [](int32_t s) {
    fakedevice::Note("laLogCancel", s);
    return true;
  };
  t.paReadThreadInfo = [](int32_t, uint64_t* start, uint64_t* write, uint64_t* trigger) -> uint64_t {
    *start = current->ringStart;
    *write = current->ringEnd;
    *trigger = 0;
    return 0;
  };
}
