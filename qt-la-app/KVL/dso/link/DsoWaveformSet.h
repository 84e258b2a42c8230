#pragma once

#include <cstdint>

// How one channel's sample counts become millivolts: for 8-bit samples
// (offset binary, 128 at the centre) (sample - 128 - countOffset) * gain +
// levelOffset; for 16-bit samples (sample - countOffset) * gain + levelOffset.
struct DsoChannelScale {
  double gain = 0;
  double countOffset = 0;
  double levelOffset = 0;
  int32_t probeFactor = 1;
  int16_t currentProbe = 0;
  int16_t flags = 0;  // bit 2: AC coupling; low two bits: 2 bandwidth limit, 1 full

  void Reset() { *this = DsoChannelScale(); }
};

// The waveforms of one acquisition. The sample buffers belong to the
// device; a reader copies them before the next read.
struct DsoWaveformSet {
  static constexpr int kMaxChannels = 12;
  int32_t channelCount = 0;
  int64_t sampleInterval = 0;  // picoseconds
  int64_t recordBytes = 0;     // bytes per channel
  int32_t triggerIndex = 0;
  DsoChannelScale scale[kMaxChannels];
  uint8_t* samples[kMaxChannels] = {};
  int64_t byteCounts[kMaxChannels] = {};

  void Clear() { *this = DsoWaveformSet(); }
};
