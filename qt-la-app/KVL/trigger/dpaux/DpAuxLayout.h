#pragma once
// Where the DP AUX trigger fields sit in the trigger record and in the
// 484-byte command image, and the rate-dependent counts of the AUX line.
#include <QString>
#include <cstdint>

#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace DpAuxLayout {

// Record.
constexpr int kConditionFlags = 112;  // u16 + 2 x condition
constexpr int kHalfBitRate = 128;     // u32 Hz
constexpr int kVersion = 132;
constexpr int kEnabledConditions = 231;
constexpr int kMappingPort = 328;
constexpr int kChannel = 329;  // i32
constexpr int kHalfBitCount = 333;
constexpr int kQuarterBitCount = 335;
constexpr int kTimeoutCount = 337;
constexpr int kSimple = 339;
constexpr int kConditions = 344;
constexpr int kConditionSize = 42;
constexpr int kConditionCount = 8;
constexpr int kPatternBytes = 20;
constexpr int kSentBegin = kHalfBitCount;
constexpr int kSentOptions = 11;
constexpr int kSentEnd = kConditions + kConditionCount * kConditionSize;

// Simple-trigger bits of record 339.
constexpr uint8_t kNoReply = 0x01;
constexpr uint8_t kEofSink = 0x08;
constexpr uint8_t kSofSink = 0x10;
constexpr uint8_t kEofSource = 0x20;
constexpr uint8_t kSofSource = 0x40;
constexpr uint8_t kModelBits = 0xF9;  // the bits a save writes; 1 and 2 are kept

// Image.
constexpr int kImageLength = 484;
constexpr int kImageChannel = 8;
constexpr int kImagePayload = 48;
constexpr int kImageOptions = kImagePayload + kClausePayloadSize;
constexpr int kImageConditions = kImageOptions + kSentOptions;

static_assert(kSentEnd == 680, "the blocks end at record byte 679");
static_assert(kImageConditions + kConditionCount * kConditionSize == kImageLength,
              "the image ends with the blocks");

// The half-bit rate of a data-rate text in kHz (kHz x 2000, truncated), or
// 0 when the text is not a positive number. Saturates at the 32 bits that
// carry it.
uint32_t HalfBitRateFromText(const QString& kHz);
// The data-rate text of a half-bit rate ("1000" for 0).
QString DataRateText(uint32_t halfBitRate);

// Samples per half bit and per quarter bit, rounded, 0 without a rate and
// at most 65535; the reply time-out (400 us) in units of 256 samples, at
// most 65535. Integer arithmetic, so any rate gives a count.
uint16_t HalfBitCount(int64_t sampleRate, uint32_t halfBitRate);
uint16_t QuarterBitCount(int64_t sampleRate, uint32_t halfBitRate);
uint16_t TimeoutCount(int64_t sampleRate);
// Writes the three counts (333 to 338) for a rate.
void WriteCounts(uint8_t* record, int64_t sampleRate, uint32_t halfBitRate);

}  // namespace DpAuxLayout

// The protocol payload of the image from the clause section (record + 240):
// the common payload, the 11 option bytes (record 333) and the eight
// condition blocks (record 344), each copy bounded by the room left.
// Returns 436.
int PackDpAuxClause(const uint8_t* clauseSection, uint8_t* out, int room);
