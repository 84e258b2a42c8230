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
  uint32_t r = 0;
  auto clock = [&r](uint32_t bit) {
    const bool feedback = ((r & 4) != 0) != (bit != 0);
    r = (r << 1) & 7;
    if (feedback) r ^= 3;
  };
  for (int i = 2; i >= 0; --i) clock((0b101u >> i) & 1);
  for (int i = 31; i >= 3; --i) clock((word >> i) & 1);
  return r;
}

}  // namespace simanalyzer
