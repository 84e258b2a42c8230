#pragma once
// Where the 10BASE-T1S trigger fields sit in the trigger record and in the
// 564-byte command image, and the tick in which its reference positions
// are counted.
#include <cstdint>

#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace XBaseT1SLayout {

// Record.
constexpr int kDataType = 129;  // + condition: 0 Raw Data, 1 IPv4
constexpr int kEnabledConditions = 231;
constexpr int kChannel = 328;  // i32
constexpr int kPort = 332;     // 1 = the device's 10BASE-T1S port
constexpr int kEvents = 333;   // BEACON, SSD, COMMIT_SYNC, End, Start of frame
constexpr int kDelimiters = 334;
constexpr int kErrors = 335;
constexpr int kPreamble = 336;  // maximum << 4 | minimum
constexpr int kFirstPosition = 337;
constexpr int kSecondPosition = 338;
constexpr int k100ns = 339;
constexpr int kSecondPlusOne = 340;
constexpr int kConditions = 344;
constexpr int kConditionSize = 52;
constexpr int kConditionCount = 8;
constexpr int kSentBegin = kEvents;
constexpr int kSentOptions = 11;
constexpr int kSentEnd = kConditions + kConditionCount * kConditionSize;

// Condition block.
constexpr int kBlockSpare = 3;
constexpr int kBlockDaValue = 5;
constexpr int kBlockDaMask = 11;
constexpr int kBlockSaValue = 17;
constexpr int kBlockSaMask = 23;
constexpr int kBlockEtValue = 29;
constexpr int kBlockEtMask = 31;
constexpr int kBlockOffsetLow = 33;
constexpr int kBlockOffsetHigh = 34;  // bits 0-2, bit 7 = offset enabled
constexpr int kBlockDataCount = 35;
constexpr int kBlockDataValue = 36;
constexpr int kBlockDataMask = 44;

// Image.
constexpr int kImageLength = 564;
constexpr int kImageChannel = 8;
constexpr int kImagePayload = 48;
constexpr int kImageOptions = kImagePayload + kClausePayloadSize;
constexpr int kImageConditions = kImageOptions + kSentOptions;
constexpr int kPackLength = kClausePayloadSize + kSentOptions + kConditionCount * kConditionSize;

static_assert(kConditions + 8 * kConditionSize == 760, "the blocks end at record byte 759");
static_assert(kImageConditions + kConditionCount * kConditionSize == kImageLength,
              "the image ends with the blocks");
static_assert(kPackLength == 516, "the packed clause and options are 516 bytes");

// Picoseconds of one count of the reference positions at a sample rate: a
// sample period, but never below 4000 ps (from 250 MHz up). 0 for a rate of
// 0, where no count can be taken.
int64_t TickPs(uint64_t sampleRate);
// Counts of a time in a tick (0 without one), in the byte that carries it.
uint8_t NsToCount(int ns, int64_t tickPs);
uint8_t Count100ns(int64_t tickPs);
// The shortest whole time in ns that gives the count again; -1 without a tick.
int CountToNs(uint8_t count, int64_t tickPs);
// Writes the four position bytes (337 to 340) for two times at a rate.
void WritePositions(uint8_t* record, int firstNs, int secondNs, uint64_t sampleRate);

}  // namespace XBaseT1SLayout

// One frame condition as record, blocks and the single-condition dialog
// hold it (52 bytes), and the record bytes 112 to 239 that carry the
// per-condition bytes outside the block (128 bytes).
struct XBaseT1SCondBlock {
  uint8_t bytes[XBaseT1SLayout::kConditionSize];
};
struct XBaseT1SCondExt {
  static constexpr int kDataType = 17;
  static constexpr int kStored = 118;
  static constexpr int kFlags = 119;
  uint8_t bytes[LaTrigRecord::kPageSettingsSize];
};
static_assert(sizeof(XBaseT1SCondBlock) == 52, "a condition block is 52 bytes");
static_assert(sizeof(XBaseT1SCondExt) == 128, "the extension is record 112 to 239");

// The protocol payload of the image from the clause section (record + 240):
// the common payload, then the 11 option bytes (record 333) and the eight
// condition blocks (record 344), each copy bounded by the room left.
// Returns 516.
int PackXBaseT1SClause(const uint8_t* clauseSection, uint8_t* out, int room);
