#include "ClockedSerialBus.h"

namespace simanalyzer {

ClockedSerialBus::ClockedSerialBus(uint64_t half, uint8_t idle) : half_(half) { runs_.push_back({0, idle}); }

void ClockedSerialBus::Set(uint8_t wire, bool level) {
  uint8_t levels = runs_.back().second;
  levels = static_cast<uint8_t>(level ? (levels | wire) : (levels & ~wire));
  if (levels == runs_.back().second) return;
  if (runs_.back().first == now_)
    runs_.back().second = levels;
  else
    runs_.push_back({now_, levels});
}

void ClockedSerialBus::Period(bool toDevice, int fromDevice) {
  Set(kClock, false);
  Set(kToDevice, toDevice);
  Wait(half_);
  Set(kClock, true);
  Wait(1);
  if (fromDevice >= 0) Set(kFromDevice, fromDevice != 0);
  Wait(half_ - 1);
  Set(kClock, false);
}

void ClockedSerialBus::SpiBit(bool toDevice, bool fromDevice) {
  Set(kToDevice, toDevice);
  Set(kFromDevice, fromDevice);
  Wait(half_);
  Set(kClock, true);
  Wait(half_);
  Set(kClock, false);
}

uint32_t ClockedSerialBus::SafeSpiCrc3(uint32_t word) {
  // The register clocks in the seed 101, then data bits 31..3: 32 bits.
  const uint32_t message = (0b101u << 29) | (word >> 3);
  uint32_t r = 0;
  for (int i = 31; i >= 0; --i) {
    const uint32_t feedback = ((r >> 2) ^ (message >> i)) & 1u;
    r = ((r << 1) & 7u) ^ (feedback ? 3u : 0u);
  }
  return r;
}

}  // namespace simanalyzer
