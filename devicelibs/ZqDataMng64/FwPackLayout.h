#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Byte layout of a firmware pack file, shared by the reader and the stand-in
// pack writer so that both agree on every offset. All integers in a pack are
// little-endian; the records are byte images, never structs laid over the file.
namespace fwpack {

inline uint32_t readU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void writeU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Pack header: the format number sits at byte 4 in both formats.
constexpr size_t kFormatOffset = 4;
constexpr uint32_t kCurrentFormat = 2000;
constexpr uint32_t kLegacyFormatFirst = 1002;
constexpr uint32_t kLegacyFormatLast = 1999;

// Format 2000 header and its enciphered entry table.
namespace current {
constexpr size_t kCountAOffset = 8;
constexpr size_t kEntryCountOffset = 12;
constexpr size_t kTableOffset = 64;
constexpr size_t kEntrySize = 256;

// Fields of one deciphered 256-byte entry record.
constexpr size_t kUniqueId = 4;
constexpr size_t kImageOffset = 8;
constexpr size_t kDemoOffset = 12;
constexpr size_t kImageSize = 16;
constexpr size_t kImageStoredSize = 24;
constexpr size_t kDemoSize = 32;
constexpr size_t kDemoStoredSize = 40;
constexpr size_t kName = 112;
constexpr size_t kNameSize = 16;
constexpr size_t kType = 176;
static_assert(kType < kEntrySize && kName + kNameSize <= kEntrySize, "entry fields inside the record");
}  // namespace current

// The older record format: a sequence of 416-byte records, multi-byte
// fields unaligned. Record 1 doubles as the pack header (check value,
// version, record count).
namespace legacy {
constexpr size_t kRecordSize = 416;
constexpr size_t kCheckValue = 0;
constexpr size_t kVersion = 4;
constexpr size_t kCountA = 9;
constexpr size_t kUniqueId = 13;
constexpr size_t kName = 17;
constexpr size_t kNameSize = 16;
constexpr size_t kImageStart = 33;
constexpr size_t kImageEnd = 37;
constexpr size_t kDemoSize = 41;
constexpr size_t kImageStoredSize = 45;
constexpr size_t kDemoStoredSize = 49;
constexpr size_t kImageAlias = 53;
constexpr size_t kDemoAlias = 57;
constexpr size_t kImageAliasFlag = 61;
constexpr size_t kDemoAliasFlag = 62;
constexpr size_t kType = 63;
constexpr size_t kTrigMasks = 64;
constexpr size_t kTrigMaskCount = 8;
constexpr size_t kNormalRates = 96;
constexpr size_t kNormalChModes = 224;
constexpr size_t kTrigRates = 256;
constexpr size_t kTrigChModes = 384;
constexpr size_t kRateListBytes = 128;
constexpr size_t kChModeBytes = 32;
constexpr uint32_t kCheckFirst = 1999;
constexpr uint32_t kCheckLast = 3999;
// Versions before this one chain-scramble the entry names instead of masking them.
constexpr uint32_t kMaskedNameVersion = 1004;
static_assert(kTrigChModes + kChModeBytes == kRecordSize, "record fields fill the record");
}  // namespace legacy

}  // namespace fwpack
