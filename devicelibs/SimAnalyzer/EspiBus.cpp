#include "EspiBus.h"

#include <algorithm>

namespace simanalyzer {

namespace {

constexpr uint8_t kAllData = EspiBus::kIO0 | EspiBus::kIO1 | EspiBus::kIO2 | EspiBus::kIO3;

// The bits of one clock: single line on I/O 0 (controller) or I/O 1
// (target), dual on I/O 1 and I/O 0, quad on I/O 3 to I/O 0.
uint8_t LineLevels(uint8_t bits, int lines, bool target) {
  if (lines == 1) return (bits & 1) ? (target ? EspiBus::kIO1 : EspiBus::kIO0) : 0;
  uint8_t levels = 0;
  for (int k = 0; k < lines; ++k)
    if ((bits >> k) & 1) levels |= uint8_t(EspiBus::kIO0 << k);
  return levels;
}

}  // namespace

EspiBus::EspiBus(uint64_t half) : half_(std::max<uint64_t>(3, half)) {
  // Idle: CS# high, SCK low, the data lines pulled up, Alert# and Reset# high.
  runs_.push_back({0, uint8_t(kCS | kAllData | kAlert | kReset)});
}

uint8_t EspiBus::Crc8(const std::vector<uint8_t>& bytes) {
  uint8_t crc = 0;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = uint8_t((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

void EspiBus::Set(uint8_t wire, bool level) {
  const uint8_t levels = runs_.back().second;
  SetLevels(level ? uint8_t(levels | wire) : uint8_t(levels & ~wire));
}

void EspiBus::SetLevels(uint8_t levels) {
  if (levels == runs_.back().second) return;
  if (runs_.size() > 1 && runs_.back().first == now_ && runs_[runs_.size() - 2].second == levels) {
    runs_.pop_back();
    return;
  }
  if (runs_.back().first == now_)
    runs_.back().second = levels;
  else
    runs_.push_back({now_, levels});
}

void EspiBus::Select() {
  Set(kCS, false);
  Wait(half_);
}

void EspiBus::Deselect(uint64_t gap) {
  Wait(half_);
  Set(kCS, true);
  Set(kAllData, true);
  Wait(gap);
}

void EspiBus::ControllerBytes(const std::vector<uint8_t>& bytes, int lines) {
  for (uint8_t byte : bytes) {
    for (int shift = 8 - lines; shift >= 0; shift -= lines) {
      const uint8_t bits = uint8_t((byte >> shift) & ((1 << lines) - 1));
      uint8_t levels = uint8_t((Level() & ~kAllData) | LineLevels(bits, lines, false));
      // Lines the mode does not use stay pulled up.
      if (lines == 1) levels |= kIO1 | kIO2 | kIO3;
      if (lines == 2) levels |= kIO2 | kIO3;
      SetLevels(levels);
      Wait(half_);
      Set(kSCK, true);
      Wait(half_);
      Set(kSCK, false);
    }
  }
}

void EspiBus::TurnAround() {
  Set(kAllData, true);
  for (int i = 0; i < 2; ++i) {
    Wait(half_);
    Set(kSCK, true);
    Wait(half_);
    Set(kSCK, false);
  }
}

void EspiBus::TargetBytes(const std::vector<uint8_t>& bytes, int lines) {
  // Called at a falling edge of SCK: each bit goes out one sample after one.
  for (uint8_t byte : bytes) {
    for (int shift = 8 - lines; shift >= 0; shift -= lines) {
      const uint8_t bits = uint8_t((byte >> shift) & ((1 << lines) - 1));
      Wait(1);
      uint8_t levels = uint8_t((Level() & ~kAllData) | LineLevels(bits, lines, true));
      if (lines == 1) levels |= kIO0 | kIO2 | kIO3;
      if (lines == 2) levels |= kIO2 | kIO3;
      SetLevels(levels);
      Wait(half_ - 1);
      Set(kSCK, true);
      Wait(half_);
      Set(kSCK, false);
    }
  }
}

void EspiBus::AlertPulse(uint8_t wire, uint64_t samples) {
  Set(wire, false);
  Wait(samples);
  Set(wire, true);
  Wait(4 * half_);
}

void EspiBus::Transaction(std::vector<uint8_t> command, std::vector<uint8_t> response, int lines,
                          int waitStates, bool badCommandCrc, bool badResponseCrc) {
  command.push_back(uint8_t(Crc8(command) ^ (badCommandCrc ? 1 : 0)));
  response.push_back(uint8_t(Crc8(response) ^ (badResponseCrc ? 1 : 0)));
  std::vector<uint8_t> played(size_t(waitStates), 0x0F);
  played.insert(played.end(), response.begin(), response.end());
  EspiTransaction t;
  t.command = command;
  t.response = played;
  t.lines = lines;
  t.start = now_;
  Select();
  ControllerBytes(command, lines);
  TurnAround();
  TargetBytes(played, lines);
  Deselect(8 * half_);
  truth_.push_back(t);
}

}  // namespace simanalyzer
