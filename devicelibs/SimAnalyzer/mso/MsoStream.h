#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The sample stream of a simulated mixed-signal analyzer in LA mode. The
// device sends its memory in raw blocks of 32 KiB; the last 16 bytes of
// every block are its trailer:
//   word n-4  block index (ours)
//   word n-3  payload words in the block (ours)
//   word n-2  flags: bit 0 last block of the capture, bit 1 the trigger
//             lies in this block, bit 2 the stream was stopped on request
//   word n-1  trigger word: bits 0-12 t, the trigger's word index in the
//             block being (-5 - t) mod 8192; bits 16-18 its sub-position
// A stop drains the stream up to a block whose flags word carries all the
// bits of 0x123454. The same settings always give the same bytes, so a test
// can rebuild what the analyzer sent.
namespace simanalyzer {

struct MsoStreamSettings {
  uint32_t blocks = 24;                    // 0: the stream runs until it is stopped
  uint64_t triggerWord = 5 * 8188 + 1234;  // sample word index of the trigger
  uint32_t triggerSub = 3;                 // 0-7
};

class MsoStream {
 public:
  static constexpr size_t kBlockBytes = 32768;
  static constexpr size_t kTrailerBytes = 16;
  static constexpr size_t kPayloadWords = (kBlockBytes - kTrailerBytes) / 4;
  static constexpr uint32_t kFlagLast = 1;
  static constexpr uint32_t kFlagTrigger = 2;
  static constexpr uint32_t kFlagStopped = 4;
  static constexpr uint32_t kStopMarker = 0x123454;
  static constexpr size_t kFlagsAt = kBlockBytes - 8;

  explicit MsoStream(const MsoStreamSettings& settings) : settings_(settings) {}

  const MsoStreamSettings& settings() const { return settings_; }
  // Block `index` as the device sends it while streaming.
  std::vector<uint8_t> block(uint32_t index) const;
  // Block `index` as the last one of a stopped stream: its flags word is
  // the stop marker.
  std::vector<uint8_t> stopBlock(uint32_t index) const;
  // What a stop request leaves in the pipe when nothing streams: an empty
  // block carrying the stop marker.
  static std::vector<uint8_t> drainPiece();
  // The whole capture of a finite stream as sent (blocks * 32 KiB).
  std::vector<uint8_t> capture() const;
  // Its sample words without the trailers.
  std::vector<uint32_t> samples() const;

  // Sample word `index` of every stream: channels 0-15 count, channels
  // 16-31 carry slower square waves.
  static uint32_t sampleWord(uint64_t index);
  // The trailer's trigger field for a trigger at word `at` of a block.
  static uint32_t triggerField(uint32_t at, uint32_t sub);

 private:
  MsoStreamSettings settings_;
};

}  // namespace simanalyzer
