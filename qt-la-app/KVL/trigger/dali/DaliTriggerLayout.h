#pragma once
// Where the DALI trigger's fields sit in the trigger record and in its
// 200-byte command image. Record bytes 333 to 395 (two fixed bit-timing
// constants, the trigger options and eight 7-byte condition entries) go to
// the analyzer unchanged.
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace DaliTriggerLayout {

// Record: the editor's list positions of condition i at base + i.
constexpr int kDaliType = 112;
constexpr int kCmdType = 120;
constexpr int kArcPower = 128;
constexpr int kAddrIndex = 136;
constexpr int kDataIndex = 144;
constexpr int kOpcodeIndex = 152;
constexpr int kCustom = 160;
constexpr int kDataRate = 168;
constexpr int kEnabledConditions = 231;
constexpr int kChannel = 329;
constexpr int kTiming = 333;  // 6 bytes
constexpr int kOptions = 339;
constexpr int kEntries = 340;
constexpr int kEntrySize = 7;
constexpr int kConditionCount = 8;
constexpr int kSentBegin = kTiming;
constexpr int kSentEnd = kEntries + kConditionCount * kEntrySize;

// 112 MHz counts of one bit at 1200 bit/s (93333) and of half a bit
// (46667), 24-bit little-endian; they do not follow the sample rate.
constexpr uint8_t kTimingBytes[6] = {0x95, 0x6C, 0x01, 0x4B, 0xB6, 0x00};

// Option bits of the model and their bits in record byte 339.
constexpr int kOptionCount = 7;
constexpr uint8_t kOptionRecordBit[kOptionCount] = {0x40, 0x20, 0x80, 0x08, 0x04, 0x02, 0x01};

// Image.
constexpr int kImageLength = 200;
constexpr int kImageChannel = 8;
constexpr int kImagePayload = 48;
constexpr int kImageSent = kImagePayload + kClausePayloadSize;
constexpr int kSentLength = kSentEnd - kSentBegin;
constexpr int kPackLength = kClausePayloadSize + kSentLength;

static_assert(kSentEnd == 396, "the eight entries end at record byte 395");
static_assert(kImageSent + kSentLength == kImageLength, "48 + 89 + the record copies make the image");
static_assert(kPackLength == 152, "the packed clause and the DALI bytes");

}  // namespace DaliTriggerLayout
