#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "records/CaptureRecordFormat.h"
#include "records/CaptureRecordWriter.h"

// The live stream of a simulated analyzer in live mode: sample records
// without end, in the raw form (one sample per sample clock: 16-byte
// records for 128 channels, 8-byte records for 64, else 32-bit words of
// 32 / channels samples) or as time-stamp records, with a marked 1024-byte
// information record after every 0x1400000 data bytes. The traffic is a
// counter: channel c toggles every 2^(c + 4) samples.
//
// The stream is paced by the wall clock (no more samples than the sample
// rate has made since the start) and keeps the device buffer's fill in word
// 11 of the information record: what the rate made and the host has not
// read yet. When the buffer is full, or the stream is ended, the next
// information record carries the end bit and nothing follows it.
namespace simanalyzer {

struct LiveStreamSettings {
  uint64_t sampleRateHz = 50000000;
  int channels = 16;  // 4, 8, 16, 32, 64 or 128
  bool timeStamps = false;
  int lengthCode = sim::kLengthCodeDefault;
  // The device buffer; word 11 counts its fill in 1/65536ths.
  uint64_t bufferBytes = 256ull << 20;
  // Knobs: each information record comes 12 bytes late; the stream pauses
  // for 1.5 s every 5 s; the buffer fills within 5 s whatever the host reads.
  bool lateRecords = false;
  bool stalls = false;
  bool fillsUp = false;
  // No wall-clock pacing (tests and benchmarks take the stream as fast as
  // they read).
  bool unpaced = false;
};

class LiveStreamGenerator {
 public:
  static constexpr uint64_t kInfoSpacing = 0x1400000;
  static constexpr size_t kInfoBytes = 1024;
  static constexpr uint32_t kMarkerWord = 0x96946217;

  explicit LiveStreamGenerator(const LiveStreamSettings& settings);

  // Appends up to about `wanted` bytes of the stream to out (an
  // information record is never cut, so a little more may come); nothing
  // while the stream is stalled, ended, or no sample is due yet.
  void Produce(std::vector<uint8_t>& out, size_t wanted);
  // The stop: the next information record ends the stream.
  void End() { ending_ = true; }
  bool Ended() const { return ended_; }
  // The information record as the stream carries it.
  std::vector<uint8_t> InfoRecord(bool end) const;
  // Samples encoded so far, and their value at a sample index.
  uint64_t SamplesMade() const { return samplesMade_; }
  static uint64_t SampleValue(uint64_t index, int channels);

 private:
  double ElapsedSeconds() const;
  uint64_t SamplesDue() const;
  void Encode(uint64_t samples);
  uint32_t FillUnits() const;

  LiveStreamSettings settings_;
  std::chrono::steady_clock::time_point start_;
  std::vector<uint8_t> encoded_;
  size_t encodedRead_ = 0;
  std::unique_ptr<sim::CaptureRecordWriter> writer_;
  uint64_t samplesMade_ = 0;
  uint64_t lastRecordTick_ = 0;
  uint64_t dataSinceInfo_ = 0;
  uint64_t bytesSent_ = 0;
  sim::SampleWord lastSample_;
  bool anyRecord_ = false;
  bool ending_ = false;
  bool ended_ = false;
  bool full_ = false;
  std::vector<sim::SampleWord> slices_;
  int slicesPerRecord_ = 1;
};

}  // namespace simanalyzer
