#pragma once
// The multi-level trigger's memory of its rows in the record's page
// settings area (record offset 112): entry kinds and state indexes in row
// order, the sequence condition and channel, and the page each state's
// condition widget showed. Also the sequence-by-channel bit of the block
// that the capture controller adjusts when the clock mode or the rate
// changes after the block was sent.
#include <cstdint>

struct LaTrigRecord;

namespace MultiTrigLayout {

constexpr int kStored = 0;
constexpr int kKinds = 1;
constexpr int kStates = 17;
constexpr int kSequenceCondition = 33;
constexpr int kSequenceChannel = 34;
constexpr int kPages = 35;
constexpr int kEntries = 16;

// Entry kinds.
constexpr int kLevel = 1;
constexpr int kNextIf = 2;
constexpr int kThenIf = 3;

// Block byte 28: bit 7 set = the sequence advances on an edge of the
// channel in bits 0..6.
constexpr int kSequenceByteOffset = 28;
// At this rate and above the sequence clock is not available.
constexpr uint64_t kSequenceRateLimit = 2000000000ull;

// Whether a stored layout can be rebuilt: the stored mark, kinds 0..3 with
// the entries packed from the first, the first entry a level, state indexes
// 0..15 used once each, a sequence condition 0..3 and channel 0..127.
bool IsValid(const uint8_t* area);

// Sets or clears bit 7 of the sent block's byte 28 for a clock mode and
// rate: cleared in a synchronous clock mode and at 2 GHz or more, set when
// the record's stored sequence condition is not 0, else unchanged. A null
// block does nothing.
void ApplySequenceMode(uint8_t* sentBlock, int clockMode, uint64_t sampleRate, const LaTrigRecord* record);

}  // namespace MultiTrigLayout
