#pragma once
// Where the I2C family's trigger fields sit in the trigger record and in
// the 307-byte command image (I2C, HID over I2C, SMBus and PMBus pages).
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace I2CTriggerLayout {

// Record.
constexpr int kClockStretching = 113;
constexpr int kTimeoutNs = 114;
constexpr int kAddressMode = 118;   // + condition
constexpr int kOffset = 126;        // + condition
constexpr int kDataAckValue = 134;  // + condition
constexpr int kDataAckCare = 142;   // + condition
constexpr int kEnabledConditions = 231;
constexpr int kMappingPort = 328;
constexpr int kSclChannel = 329;
constexpr int kSdaChannel = 333;
constexpr int kSentBegin = 337;
constexpr int kStretchWord = 340;
constexpr int kSimple = 344;
constexpr int kViolation = 345;
constexpr int kLimits = 347;  // 8 x u16
constexpr int kLimitCount = 8;
constexpr int kConditions = 363;
constexpr int kConditionSize = 18;
constexpr int kConditionCount = 8;
constexpr int kSentEnd = kConditions + kConditionCount * kConditionSize;

// Image.
constexpr int kImageLength = 307;
constexpr int kImageSclChannel = 8;
constexpr int kImageSdaChannel = 9;
constexpr int kImagePayload = 48;
constexpr int kImageSent = kImagePayload + kClausePayloadSize;
constexpr int kSentLength = kSentEnd - kSentBegin;
constexpr int kPackLength = kClausePayloadSize + kSentLength;

static_assert(kLimits + 2 * kLimitCount == kConditions, "the condition blocks follow the limits");
static_assert(kImagePayload + kClausePayloadSize + (kConditions - kSentBegin) +
                      kConditionCount * kConditionSize ==
                  kImageLength,
              "48 + 89 + the record copies make the image");
static_assert(kSentEnd <= LaTrigRecord::kSize, "the sent bytes lie in the record");
static_assert(kSentBegin - LaTrigRecord::kClauseOffset == 97, "the copies start 97 bytes into the clause");

}  // namespace I2CTriggerLayout
