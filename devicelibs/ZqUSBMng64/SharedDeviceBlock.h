#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ByteOrder.h"
#include "SharedDeviceRecord.h"

// The device table shared by every process that uses the USB manager, as a
// view on its bytes. Version 2 (20880 bytes):
//   0 i32 process count; 8 i64 process ids[16] (0 = free);
//   136 i32 device count (0..32); 140 SharedDeviceRecord[32];
//   10124 i32 slot high-water; 10128 RegistrationSlot[32] of 336 bytes:
//     0 i64 owner pid (0 = free); 8 i32 owner start tag;
//     12 i32 state (0 in use, 1 released, 2 connecting); 16 i64 reserved;
//     24 SharedDeviceRecord.
// Version 1 (20368 bytes) has 304-byte records: records at 140, high-water
// at 9868, slots of 328 bytes at 9872.
namespace zqusb {

struct SharedBlockLayout {
  size_t size, recordSize, records, highWater, slots, slotSize;
};
constexpr SharedBlockLayout kLayoutV2 = {20880, 312, 140, 10124, 10128, 336};
constexpr SharedBlockLayout kLayoutV1 = {20368, 304, 140, 9868, 9872, 328};
static_assert(kLayoutV2.records + 32 * kLayoutV2.recordSize + 4 == kLayoutV2.slots, "V2 record area");
static_assert(kLayoutV2.slots + 32 * kLayoutV2.slotSize == kLayoutV2.size, "V2 slot area");
static_assert(kLayoutV1.records + 32 * kLayoutV1.recordSize == kLayoutV1.highWater, "V1 record area");
static_assert(kLayoutV1.slots + 32 * kLayoutV1.slotSize == kLayoutV1.size, "V1 slot area");

class SharedDeviceBlock {
 public:
  static constexpr int kMaxProcesses = 16;
  static constexpr int kMaxDevices = 32;
  static constexpr int kMaxSlots = 32;
  static constexpr size_t kSlotRecord = 24;
  enum SlotState : int32_t { kInUse = 0, kReleased = 1, kConnecting = 2 };

  SharedDeviceBlock(uint8_t* base, const SharedBlockLayout& layout = kLayoutV2)
      : base_(base), layout_(layout) {}

  uint8_t* base() const { return base_; }
  int32_t processCount() const { return readI32(base_); }
  void setProcessCount(int32_t v) { writeI32(base_, v); }
  int64_t processId(int i) const { return readI64(base_ + 8 + 8 * i); }
  void setProcessId(int i, int64_t pid) { writeI64(base_ + 8 + 8 * i, pid); }
  int32_t deviceCount() const { return readI32(base_ + 136); }
  void setDeviceCount(int32_t v) { writeI32(base_ + 136, v); }
  uint8_t* record(int i) const { return base_ + layout_.records + layout_.recordSize * i; }
  int32_t highWater() const { return readI32(base_ + layout_.highWater); }
  void setHighWater(int32_t v) { writeI32(base_ + layout_.highWater, v); }

  uint8_t* slot(int i) const { return base_ + layout_.slots + layout_.slotSize * i; }
  int64_t slotOwner(int i) const { return readI64(slot(i)); }
  int32_t slotTag(int i) const { return readI32(slot(i) + 8); }
  int32_t slotState(int i) const { return readI32(slot(i) + 12); }
  void setSlotState(int i, int32_t state) { writeI32(slot(i) + 12, state); }
  uint8_t* slotRecord(int i) const { return slot(i) + kSlotRecord; }
  void clearSlot(int i) { std::memset(slot(i), 0, layout_.slotSize); }
  // A V2 slot image: owner, tag, state, reserved 0, record.
  void writeSlot(int i, int64_t owner, int32_t tag, int32_t state, const SharedDeviceRecord& record) {
    clearSlot(i);
    writeI64(slot(i), owner);
    writeI32(slot(i) + 8, tag);
    writeI32(slot(i) + 12, state);
    std::memcpy(slotRecord(i), record.bytes, layout_.recordSize);
  }
  SharedDeviceRecord slotRecordCopy(int i) const {
    SharedDeviceRecord r;
    std::memcpy(r.bytes, slotRecord(i), layout_.recordSize);
    return r;
  }

  void recomputeHighWater() {
    int32_t value = 0;
    for (int i = 0; i < kMaxSlots; ++i)
      if (slotOwner(i) != 0) value = i + 1;
    setHighWater(value);
  }

 private:
  uint8_t* base_;
  SharedBlockLayout layout_;
};

}  // namespace zqusb
