#include "PluginMsgInfo.h"

#include <cstring>

namespace {

constexpr int kValueListSize = 16;
constexpr int kIndexedSlots = 20;
constexpr int kTimeInfoKept = 88;

struct MsgInfoStore {
  char workDirectory[kPluginWorkDirBufferSize];
  int32_t values[kValueListSize];
  int32_t indexed[kIndexedSlots];
  int32_t int6;
  uint8_t bytes7[32];
  uint64_t labelTable;
  uint8_t flag10;
  uint8_t flag11;
  uint8_t timeInfo[kTimeInfoKept];
};

MsgInfoStore Store;

// Index 19 lands in slot 0, 0..18 in slots 1..19; -1 for anything else so a
// message never writes outside the table.
int indexedSlot(uint32_t id) {
  const uint32_t k = id >> 16;
  if (k == 19) return 0;
  if (k <= 18) return int(k) + 1;
  return -1;
}

}  // namespace

extern "C" void SetMsgInfo(uint32_t id, void* data) {
  const uint32_t message = id & 0xFFFF;
  if (message == 11) {
    Store.flag11 = 1;
    return;
  }
  if (message == 12 && !data) return;
  if (!data) return;
  switch (message) {
    case 0: {
      const char* text = static_cast<const char*>(data);
      const size_t n = strnlen(text, kPluginWorkDirBufferSize - 1);
      std::memcpy(Store.workDirectory, text, n);
      Store.workDirectory[n] = 0;
      break;
    }
    case 2: {
      const int32_t* values = static_cast<const int32_t*>(data);
      for (int i = 0; i < kValueListSize; ++i) {
        Store.values[i] = values[i];
        if (values[i] == -1) break;
      }
      break;
    }
    case 5: {
      const int slot = indexedSlot(id);
      if (slot >= 0) std::memcpy(&Store.indexed[slot], data, 4);
      break;
    }
    case 6:
      std::memcpy(&Store.int6, data, 4);
      break;
    case 7:
      std::memcpy(Store.bytes7, data, 32);
      break;
    case 8:
      std::memcpy(&Store.labelTable, data, 8);
      break;
    case 10:
      if (std::strcmp(static_cast<const char*>(data), "RA Virado") == 0) Store.flag10 = 1;
      break;
    case 12: {
      int32_t size = 0;
      std::memcpy(&size, data, 4);
      std::memset(Store.timeInfo, 0, kTimeInfoKept);
      const int n = (size >= 1 && size <= kTimeInfoKept) ? size : kTimeInfoKept;
      std::memcpy(Store.timeInfo, data, size_t(n));
      const int32_t kept = kTimeInfoKept;
      std::memcpy(Store.timeInfo, &kept, 4);
      break;
    }
    default:
      break;
  }
}

bool GetMsgInfo(uint32_t id, void* out) {
  const uint32_t message = id & 0xFFFF;
  if (message == 10) return Store.flag10 != 0;
  if (message == 11) return Store.flag11 != 0;
  if (!out) return false;
  switch (message) {
    case 0:
      std::memcpy(out, Store.workDirectory, kPluginWorkDirBufferSize);
      return true;
    case 2: {
      int32_t* values = static_cast<int32_t*>(out);
      for (int i = 0; i < kValueListSize; ++i) {
        values[i] = Store.values[i];
        if (Store.values[i] == -1) return false;
      }
      return true;
    }
    case 5: {
      const int slot = indexedSlot(id);
      if (slot < 0) return false;
      std::memcpy(out, &Store.indexed[slot], 4);
      return true;
    }
    case 6:
      std::memcpy(out, &Store.int6, 4);
      return true;
    case 7:
      std::memcpy(out, Store.bytes7, 32);
      return true;
    case 8:
      std::memcpy(out, &Store.labelTable, 8);
      return true;
    case 12: {
      int32_t offered = 0;
      std::memcpy(&offered, out, 4);
      const int n = (offered >= 1 && offered <= kTimeInfoKept) ? offered : kTimeInfoKept;
      std::memcpy(out, Store.timeInfo, size_t(n));
      if (n >= 4) {
        const int32_t kept = kTimeInfoKept;
        std::memcpy(out, &kept, 4);
      }
      return true;
    }
    default:
      return false;
  }
}

int32_t MsgInfoInt6() {
  int32_t value = -1;
  return GetMsgInfo(6, &value) ? value : -1;
}

void ResetMsgInfoStore() { std::memset(&Store, 0, sizeof Store); }
