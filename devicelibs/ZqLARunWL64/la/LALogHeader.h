#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ByteImage.h"

// The header of an LA logger file as it lies on disk: 146 bytes, all
// integers little-endian. Behind it come the caller's parameter block, a
// gap of zero bytes, the device data and the section table. Files written
// by the older logger have a 152-byte header (format 6150); readers convert
// it into this layout with FromOlderHeader and keep its size field at 152,
// so that the data is still found behind 152 bytes.
struct LALogHeader : zqparams::ByteImage<146> {
  static constexpr uint32_t kSize = 146;
  static constexpr uint32_t kOlderSize = 152;
  static constexpr uint16_t kFormat = 6151;
  static constexpr uint16_t kOlderFormat = 6150;
  static constexpr char kText[] = "Telvo LA Logger File V02\n";  // 25 characters and a zero

  static constexpr size_t kHeaderSizeAt = 0;     // u32
  static constexpr size_t kTextAt = 4;           // 26 bytes, then 6 zero bytes
  static constexpr size_t kFormatAt = 36;        // u16
  static constexpr size_t kEndTimeAt = 40;       // i64, seconds since 1970
  static constexpr size_t kStartTimeAt = 48;     // i64
  static constexpr size_t kFirmwareAt = 56;      // u32
  static constexpr size_t kModelCodeAt = 60;     // u32
  static constexpr size_t kAverageRateAt = 64;   // u32, bytes per second
  static constexpr size_t kDataBytesAt = 68;     // u64
  static constexpr size_t kProgressAt = 76;      // u16, percent
  static constexpr size_t kSplitIndexAt = 78;    // u32, files made by splitting
  static constexpr size_t kSplitBytesAt = 82;    // u64, files made by splitting
  static constexpr size_t kSectionCountAt = 90;  // u32
  static constexpr size_t kGapAt = 94;           // u32
  // u32; its upper half (144) is zero in every file seen, but a length of
  // 64 KiB or more is kept whole.
  static constexpr size_t kUserLengthAt = 142;

  // A zeroed header of this format with its size, text and format number.
  static LALogHeader Fresh(uint32_t userLength);
  // The 146-byte form of an older 152-byte header.
  static LALogHeader FromOlderHeader(const uint8_t* older);

  uint32_t HeaderSize() const { return U32(kHeaderSizeAt); }
  uint16_t Format() const { return U16(kFormatAt); }
  int64_t EndTime() const { return static_cast<int64_t>(U64(kEndTimeAt)); }
  int64_t StartTime() const { return static_cast<int64_t>(U64(kStartTimeAt)); }
  uint64_t DataBytes() const { return U64(kDataBytesAt); }
  uint32_t SectionCount() const { return U32(kSectionCountAt); }
  uint32_t Gap() const { return U32(kGapAt); }
  int32_t UserLength() const { return I32(kUserLengthAt); }
  void SetEndTime(int64_t t) { SetU64(kEndTimeAt, static_cast<uint64_t>(t)); }
  void SetStartTime(int64_t t) { SetU64(kStartTimeAt, static_cast<uint64_t>(t)); }

  // Where the user parameters end and the gap begins, and where the data
  // begins (header size + user parameters + gap).
  uint64_t DataStart() const { return uint64_t(HeaderSize()) + uint32_t(UserLength()) + Gap(); }
  uint64_t TableStart() const { return DataStart() + DataBytes(); }
};
static_assert(sizeof(LALogHeader) == 146, "the logger header is 146 bytes");
static_assert(LALogHeader::kUserLengthAt + 4 == LALogHeader::kSize, "the user length ends the header");
static_assert(sizeof(LALogHeader::kText) == 26, "the text area holds 26 bytes");
