#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ByteImage.h"

// One entry of a logger file's section table (32 bytes, little-endian): a
// stretch of the recording between two splits, located by the offset of
// its first byte within the file's data part.
struct LogSectionRecord : zqparams::ByteImage<32> {
  static constexpr size_t kEndTimeAt = 0;    // i64, seconds since 1970
  static constexpr size_t kStartTimeAt = 8;  // i64
  static constexpr size_t kBytesAt = 16;     // u64
  static constexpr size_t kOffsetAt = 24;    // u64

  int64_t EndTime() const { return static_cast<int64_t>(U64(kEndTimeAt)); }
  int64_t StartTime() const { return static_cast<int64_t>(U64(kStartTimeAt)); }
  uint64_t Bytes() const { return U64(kBytesAt); }
  uint64_t Offset() const { return U64(kOffsetAt); }
  void SetEndTime(int64_t t) { SetU64(kEndTimeAt, static_cast<uint64_t>(t)); }
  void SetStartTime(int64_t t) { SetU64(kStartTimeAt, static_cast<uint64_t>(t)); }
  void SetBytes(uint64_t n) { SetU64(kBytesAt, n); }
  void SetOffset(uint64_t n) { SetU64(kOffsetAt, n); }
};
static_assert(sizeof(LogSectionRecord) == 32, "section records are 32 bytes");
