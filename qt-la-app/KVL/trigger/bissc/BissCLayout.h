#pragma once
// Where the BiSS-C trigger fields sit in the trigger record and in the
// 344-byte command image, and the 2 us count of the capture rate.
#include <cstdint>

#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace BissCLayout {

// Record.
constexpr int kDataType = 112;  // 0 CDM, 1 CDS
constexpr int kEnabledConditions = 231;
constexpr int kMaChannel = 328;   // i32
constexpr int kSloChannel = 332;  // i32
constexpr int kConstant = 336;    // u16, always 2000
constexpr int k2usCount = 338;    // u16
constexpr int kDataLength = 340;
constexpr int kFrame = 341;   // bit 5 stop, bit 6 start of frame
constexpr int kErrors = 342;  // bit 5 CRC4, bit 6 CRC6, bit 7 always set
constexpr int kConditions = 343;
constexpr int kConditionSize = 25;
constexpr int kConditionCount = 8;
constexpr int kSentBegin = kConstant;
constexpr int kSentOptions = 7;
constexpr int kSentEnd = kConditions + kConditionCount * kConditionSize;

// Image.
constexpr int kImageLength = 344;
constexpr int kImageMa = 8;
constexpr int kImageSlo = 9;
constexpr int kImagePayload = 48;
constexpr int kImageOptions = kImagePayload + kClausePayloadSize;
constexpr int kImageConditions = kImageOptions + kSentOptions;

static_assert(kSentEnd == 543, "the blocks end at record byte 542");
static_assert(kImageConditions + kConditionCount * kConditionSize == kImageLength,
              "the image ends with the blocks");

// Samples in 2 us at a rate, rounded; 0 without a rate, at most 65535.
uint16_t Count2us(int64_t sampleRate);

}  // namespace BissCLayout

// The protocol payload of the image from the clause section (record + 240):
// the common payload, the 7 option bytes (record 336) and the eight
// condition blocks (record 343), each copy bounded by the room left.
// Returns 296.
int PackBissCClause(const uint8_t* clauseSection, uint8_t* out, int room);
