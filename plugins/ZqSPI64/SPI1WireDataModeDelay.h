#pragma once

#include "SPI1WireDataMode.h"

// The one-line assembler with "Data valid from SCK" set: the data line is
// read delay samples after the sampling edge. Samples are visited only at
// transitions, so the bit is re-read only when some channel changes exactly
// at that point; otherwise the level seen at the edge is taken.
class SPI1WireDataModeDelay : public SPI1WireDataMode {
 public:
  using SPI1WireDataMode::SPI1WireDataMode;

  bool ProcessSample(int64_t time) override;
  void ResetBits() override;

 private:
  bool edgePending_ = false;
  bool edgeBit_ = false;
  int64_t edgeTime_ = 0;
};
