#pragma once

#include <cstdint>

// The record formats in which the analyzer hands a logic-analyzer capture to
// the host. Everything here is a byte image: 32-bit words are little-endian
// in memory, and wherever bits are packed into a stream of words the stream
// runs from bit 31 of the first word downwards, then on into the next word.
//
// Time-stamp records (time-stamp storage). One record per tick of the trigger
// engine clock that saw a change: a header of `HeaderBits()` bits (the time
// delta in ticks since the previous record, plus flags), `extensionWords`
// 32-bit words the host skips, `slices` samples of `sampleBits` bits each
// (earliest first, most significant bit first), then `extraWords` trailing
// words. A record whose length is not a whole number of 32-bit words is
// written in pairs (a "unit" of two records) so that units always are.
// Header codes:
//   length code -1: 32-bit header word; delta = bits 0-23, bit 28 = trigger,
//                   bit 29 = the record holds samples (state captures).
//   length code 32: 32-bit delta, no flag bits.
//   length code c:  c + 2 header bits at the top of the record's first 32
//                   stream bits: delta = the low c bits, the next bit up is
//                   the trigger (bit 30 of that first 32-bit window).
// A unit of zero bytes after the first record ends the data.
//
// Compact state records (devices that store two state samples per record):
// word0 = delta (bits 0-23) | sample count 0..2 (bits 24-25) |
// trigger (bit 30) | valid (bit 31), followed by either two 128-bit samples
// (36-byte records; each sample four words, most significant word first) or
// two 48-bit samples packed most significant bit first into words 1-3
// (16-byte records).
//
// Sample words (sample storage, one word per sample clock): 128-bit samples
// as four words, most significant word first; 64-bit samples as two words,
// most significant word first; narrow samples of 1, 2, 4, 8, 16 or 32 bits
// packed into 32-bit words, earliest sample in the top bits.
//
// Fixed 32-byte records: word0 = delta (bits 0-23) | trigger (bit 28).
//   nibble records: 40 four-bit samples in words 3-7, eight per word, most
//                   significant nibble first;
//   lane records:   five lanes of 40 samples in a 200-bit stream that starts
//                   at bit 7 of word 1 and fills words 2-7; bits 16-25 of
//                   word 1 hold the five 2-bit lane states.
//
// Cascaded devices: each device of a cascade delivers its own time-stamp
// records; the host lines them up on their trigger records, moving device d
// of n by ((rate + 270 MHz) / 40 MHz) x (n - 1 - d) sample periods.
namespace sim {

// Up to 128 channel bits of one sample: channel c is bit c % 64 of lo
// (c < 64) or of hi.
struct SampleWord {
  uint64_t lo = 0;
  uint64_t hi = 0;
  bool operator==(const SampleWord& o) const { return lo == o.lo && hi == o.hi; }
  bool operator!=(const SampleWord& o) const { return !(*this == o); }
};

constexpr int kLengthCodeDefault = -1;
constexpr int kMaxSlices = 40;

// Flags of one time-stamp record.
constexpr uint32_t kRecordTrigger = 1u;       // the trigger fired in this record's tick
constexpr uint32_t kRecordHoldsSamples = 2u;  // state captures, length code -1 only

struct TimeStampFormat {
  int slices = 1;          // samples per record: sample rate / trigger clock rate
  int sampleBits = 32;     // channel bits of one sample, 1 to 128
  int extensionWords = 0;  // 0, 1 or 2 by device family
  int extraWords = 0;
  int lengthCode = kLengthCodeDefault;

  int HeaderBits() const { return lengthCode == -1 || lengthCode == 32 ? 32 : lengthCode + 2; }
  uint32_t DeltaMask() const {
    if (lengthCode == -1) return 0xFFFFFFu;
    if (lengthCode == 32) return 0xFFFFFFFFu;
    return (1u << lengthCode) - 1u;
  }
  // Bit of the record's first 32 stream bits that marks the trigger.
  int TriggerBit() const { return lengthCode == -1 ? 28 : 30; }
  int RecordBits() const { return slices * sampleBits + 32 * (extraWords + extensionWords) + HeaderBits(); }
  bool Paired() const { return RecordBits() % 32 != 0; }
  int UnitBytes() const { return (Paired() ? 2 : 1) * RecordBits() / 8; }
  bool IsValid() const {
    if (slices < 1 || slices > kMaxSlices || sampleBits < 1 || sampleBits > 128) return false;
    if (extensionWords < 0 || extensionWords > 2 || extraWords < 0 || extraWords > 8) return false;
    if (lengthCode != -1 && lengthCode != 32 && (lengthCode < 1 || lengthCode > 30)) return false;
    if (RecordBits() % 16 != 0) return false;  // a pair must fill whole words
    return !(Paired() && extraWords != 0);     // trailing words only in whole-word records
  }
};

// The trigger engine's clock for a sample rate, as the analyzer runs it.
inline uint64_t DeviceTriggerClockRate(uint64_t sampleRate) {
  if (sampleRate == 0) return 10000;
  if (sampleRate <= 200000000ull) return sampleRate;
  if (sampleRate >= 10000000000ull) return 333000000ull;
  if (sampleRate % 250000000ull == 0) return 250000000ull;
  if (sampleRate % 300000000ull == 0) return 300000000ull;
  return 333000000ull;
}

inline int SlicesPerRecord(uint64_t sampleRate) {
  const uint64_t s = sampleRate / DeviceTriggerClockRate(sampleRate);
  return s < 1 ? 1 : int(s);
}

constexpr int kCompactState128Bytes = 36;
constexpr int kCompactState48Bytes = 16;
constexpr int kFixedRecordBytes = 32;
constexpr int kFixedRecordSlices = 40;

}  // namespace sim
