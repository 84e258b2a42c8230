#pragma once
// Where the CAN trigger's fields sit in the trigger record and in its
// 364-byte command image. Record bytes 333 to 559 (frame-event flags, the
// four bit-time counts, the CRC byte and the eight condition slots) go to
// the analyzer unchanged.
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace CanTriggerLayout {

// Record.
constexpr int kMappingPort = 112;
constexpr int kModes = 113;  // + condition
constexpr int kBitRate = 121;
constexpr int kFdRate = 125;
constexpr int kSamplePoint = 129;
constexpr int kFdEnabled = 133;
constexpr int kEnabledConditions = 231;
constexpr int kResetMappingPort = 328;
constexpr int kChannel = 329;
constexpr int kFlagsLow = 333;
constexpr int kFlagsHigh = 334;
constexpr int kNominalBit = 335;
constexpr int kNominalSample = 337;
constexpr int kDataBit = 339;
constexpr int kDataSample = 341;
constexpr int kCrcByte = 343;
constexpr int kSlots = 344;
constexpr int kSlotSize = 27;
constexpr int kConditionCount = 8;
constexpr int kSentBegin = kFlagsLow;
constexpr int kSentEnd = kSlots + kConditionCount * kSlotSize;

// Inside a condition slot: W (u16) and Q (u64).
constexpr int kSlotW = 1;
constexpr int kSlotQ = 3;
constexpr int kSlotDataValue = 11;
constexpr int kSlotDataMask = 19;

// Frame-event flag bits.
constexpr uint32_t kOverloadFrame = 1u << 0;
constexpr uint32_t kErrorFrame = 1u << 1;
constexpr uint32_t kRemoteFrame = 1u << 2;
constexpr uint32_t kDataFrame = 1u << 3;
constexpr uint32_t kEndFrame = 1u << 4;
constexpr uint32_t kStartFrame = 1u << 5;
constexpr uint32_t kAckError = 1u << 9;
constexpr uint32_t kCrcError = 1u << 10;
constexpr uint32_t kCanHigh = 1u << 15;

// Image.
constexpr int kImageLength = 364;
constexpr int kImageChannel = 8;
constexpr int kImagePayload = 48;
constexpr int kImageSent = kImagePayload + kClausePayloadSize;
constexpr int kSentLength = kSentEnd - kSentBegin;

constexpr int kMappingChannel = 15;

static_assert(kSentEnd == 560, "the eight slots end at record byte 559");
static_assert(kImageSent + kSentLength == kImageLength, "48 + 89 + the record copies make the image");
static_assert(kCrcByte + 1 == kSlots, "the slots follow the CRC byte");

}  // namespace CanTriggerLayout
