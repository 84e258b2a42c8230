#pragma once

#include "CaptureRecordFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// Writes captured data in the analyzer's record formats (CaptureRecordFormat.h)
// onto the end of a byte vector. The simulated analyzer's capture engine and
// the tests of the host's record parser both use it, so that the formats are
// written in one place only.
//
// Time-stamp records: BeginTimeStamps, then AppendTimeStampRecord per record,
// then FinishTimeStamps (completes a half-written pair and, when asked, adds
// the all-zero end unit). The other formats are written record by record.
// Calls that get values the format cannot hold return false and write nothing.
class CaptureRecordWriter {
 public:
  explicit CaptureRecordWriter(std::vector<uint8_t>& out) : out_(out) {}

  bool BeginTimeStamps(const TimeStampFormat& format);
  // slices: format.slices samples, earliest first; extension: the
  // format.extensionWords words the host skips (null: zeros).
  bool AppendTimeStampRecord(uint32_t delta, const SampleWord* slices, uint32_t flags = 0,
                             const uint32_t* extension = nullptr);
  // Appends a unit of zero bytes: the end of the valid data.
  void AppendEndUnit();
  // A half-written pair is completed with a record of the last sample in
  // every slice at delta 0 without flags: no change for a timing capture, and no sample
  // for a state capture of length code -1 (with other length codes a state
  // capture should end on a whole pair, as only code -1 can mark a record
  // that holds no sample).
  void FinishTimeStamps(bool endUnit);
  const TimeStampFormat& Format() const { return format_; }

  // A whole sample-by-sample capture in time-stamp records: samples are
  // taken format.slices at a time, group g lying at tick g + 1 (a record
  // needs a non-zero delta to count); a group is written when it differs
  // from the last sample written, holds the trigger sample, or its delta
  // would not fit otherwise. The last group is always written, then the
  // end unit. triggerSample: index of the trigger sample, or -1.
  bool WriteSampleCapture(const TimeStampFormat& format, const SampleWord* samples, size_t count,
                          int64_t triggerSample);
  int64_t RecordsWritten() const { return records_; }

  bool AppendCompactState128(uint32_t delta, int count, const SampleWord samples[2], bool trigger,
                             bool valid = true);
  bool AppendCompactState48(uint32_t delta, int count, const uint64_t samples[2], bool trigger,
                            bool valid = true);

  void AppendSample128(const SampleWord& sample);
  void AppendSample64(uint64_t sample);
  // Narrow samples: bits is 1, 2, 4, 8, 16 or 32; the last word is padded
  // with zero bits.
  bool AppendNarrowSamples(int bits, const uint32_t* samples, size_t count);

  bool AppendNibbleRecord(uint32_t delta, const uint8_t nibbles[kFixedRecordSlices], bool trigger);
  bool AppendLaneRecord(uint32_t delta, const uint8_t lanes[kFixedRecordSlices], uint16_t laneStates,
                        bool trigger);

  // Protocol-analyzer records that carry channel samples: a header word
  // (delta in bits 0-23), extWords words, then the payload: sliceCount
  // samples of (recordBits - 32 x (extWords + 1)) / sliceCount bits (at most
  // 64), packed from the top of the first payload word; unused bits are 0.
  bool AppendBusRecord(int recordBits, int extWords, uint32_t delta, const uint64_t* slices, int sliceCount,
                       const uint32_t* extension = nullptr);

  void AppendWord(uint32_t word);

 private:
  // Packs bits most significant first into 32-bit words.
  class BitPacker {
   public:
    void Reset(size_t words) {
      words_.assign(words, 0);
      pos_ = 0;
    }
    void Put(uint64_t value, int bits);
    void PutWide(const SampleWord& value, int bits);
    void Skip(int bits) { pos_ += size_t(bits); }
    size_t Position() const { return pos_; }
    const std::vector<uint32_t>& Words() const { return words_; }

   private:
    std::vector<uint32_t> words_;
    size_t pos_ = 0;
  };

  void EmitUnit();

  std::vector<uint8_t>& out_;
  TimeStampFormat format_;
  bool timeStampsOpen_ = false;
  BitPacker unit_;
  int recordsInUnit_ = 0;
  int64_t records_ = 0;
  std::vector<SampleWord> lastSlices_;
};

}  // namespace sim
