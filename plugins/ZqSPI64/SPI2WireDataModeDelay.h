#pragma once

#include "SPI2WireDataMode.h"

// The two-line assembler chosen when a data delay is set. Both lines are
// still sampled at the edge; it counts the clock edges that took a bit to
// place the word's start.
class SPI2WireDataModeDelay : public SPI2WireDataMode {
 public:
  using SPI2WireDataMode::SPI2WireDataMode;

  bool ProcessSample(int64_t time) override;
  void ResetBits() override;

 private:
  uint16_t edges_ = 0;
};
