#pragma once

#include <cstdint>
#include <vector>

#include "SpiNandApi.h"
#include "SpiNandSettings.h"
#include "SpiNandTestBus.h"

// Runs the plug-in's Analysis on a test bus and reads its items back.
struct SpiNandItem {
  int kind;
  int row;
  int mode;
  uint32_t value;
  int64_t time;
};

constexpr int64_t kTestRate = 100000000;  // 10 ns per sample

inline void SetDevice(_PLUGINCFG& cfg, int vendor, int device, int startMode = 0) {
  uint32_t option = spinand::OptionWord(&cfg) & ~0x87FFu;
  option |= uint32_t(vendor & 0xF) | uint32_t(device & 0x7F) << 4 | (startMode ? spinand::kReadModeBit : 0);
  spinand::SetOptionWord(&cfg, option);
}

inline void SetTimes(_PLUGINCFG& cfg, int deselectNs, int outputValidNs) {
  spinand::SetTimingWord(&cfg, (spinand::TimingWord(&cfg) & 0xFFFF) | uint32_t(deselectNs) << 16 |
                                   uint32_t(outputValidNs) << 24);
}

// Defaults on the bus's capture, then the device.
inline void BindBus(SpiNandTestBus& bus, _PLUGINCFG& cfg, int vendor, int device, int startMode = 0) {
  bus.Finish();
  bus.capture.Bind(cfg, kTestRate);
  DefaultSettings(&cfg);
  SetDevice(cfg, vendor, device, startMode);
}

// Items of the last Analysis, the terminator left out.
inline std::vector<SpiNandItem> Items(const _PLUGINCFG& cfg, int32_t entries) {
  std::vector<SpiNandItem> items;
  for (int32_t i = 0; i + 1 < entries; i += 2) {
    const uint32_t word = uint32_t(cfg.resultValues[i]);
    items.push_back({int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF),
                     uint32_t(cfg.resultValues[i + 1]), int64_t(cfg.resultPositions[i])});
  }
  return items;
}

inline std::vector<int> Kinds(const std::vector<SpiNandItem>& items) {
  std::vector<int> kinds;
  for (const SpiNandItem& item : items) kinds.push_back(item.kind);
  return kinds;
}
