#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Where the Microwire decoder keeps its settings in the host record, and
// the row codes it writes. The record is saved with the page, so places,
// layouts and codes are fixed; older layouts are upgraded when read.
namespace microwire {

// +404: layout version in bits 0-3, settings present in bit 12.
constexpr uint16_t kFlagsLayoutMask = 0x000F;
constexpr uint16_t kFlagsPresent = 0x1000;
constexpr uint16_t kFlagsCurrent = 0x1002;
// Layout 0 kept three options in the flags word.
constexpr uint16_t kFlags0CsLow = 1u << 4;
constexpr uint16_t kFlags0DiFalling = 1u << 8;
constexpr uint16_t kFlags0DoRising = 1u << 9;

// +1688 (layout 2).
constexpr uint32_t kCsActiveHigh = 1u << 12;
constexpr uint32_t kDiRising = 1u << 13;
constexpr uint32_t kDoRising = 1u << 14;
constexpr int kChipSetShift = 15;
constexpr uint32_t kChipSetMask = 0xFFu << kChipSetShift;

// +156.
constexpr uint32_t kHostShortLabels = 1u << 10;

// The colour word's nibbles.
enum class Colour { kEwen = 0, kWrite = 1, kRead = 2, kEwds = 3, kErase = 4, kEral = 5, kWral = 6 };
constexpr uint32_t kDefaultColours = 0x0CA5364u;

// Row kinds (top byte of a row code).
enum Kind : uint32_t {
  kIdle = 0xF0,
  kStartBit = 0xE0,
  kRead = 0xD0,
  kWrite = 0xC0,
  kErase = 0xB0,
  kWral = 0xA0,
  kEral = 0x90,
  kEwds = 0x80,
  kEwen = 0x70,
  kReadAddr = 0xDF,
  kWriteAddr = 0xCF,
  kEraseAddr = 0xBF,
  kReadDo = 0xDE,
  kWriteDi = 0xCE,
  kWralDi = 0xAF,
  kDummyBit = 0x6E,
  kDummyBits = 0x60,
  kReadDummy = 0x6F,
  kUnknown = 0x50,
  kUncomplete = 0x40,
};
constexpr uint32_t Code(Kind kind, uint32_t value = 0) {
  return (uint32_t(kind) << 24) | (value & 0xFFFFFFu);
}
constexpr uint32_t KindOf(uint32_t code) { return code >> 24; }

inline uint32_t SettingsWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].first); }
inline void SetSettingsWord(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[0].first = int32_t(v); }
inline uint32_t ColourWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].second); }
inline void SetColourWord(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[0].second = int32_t(v); }
inline int ColourIndex(const _PLUGINCFG* cfg, Colour c) {
  return int((ColourWord(cfg) >> (4 * int(c))) & 0xF);
}

// Line 0 CS, 1 SK, 2 DI, 3 DO (+408 + 4 line).
inline int Channel(const _PLUGINCFG* cfg, int line) {
  return line % 2 == 0 ? cfg->channelMap[line / 2].first : cfg->channelMap[line / 2].second;
}
inline void SetChannel(_PLUGINCFG* cfg, int line, int channel) {
  if (line % 2 == 0)
    cfg->channelMap[line / 2].first = channel;
  else
    cfg->channelMap[line / 2].second = channel;
}

inline bool SixteenColumns(const _PLUGINCFG* cfg) { return ((SettingsWord(cfg) >> 8) & 0xF) != 0; }

// The settings word of the current layout that a record of any layout
// means; the record itself is not changed.
uint32_t UpgradedSettings(const _PLUGINCFG* cfg);
// Rewrites the settings word in the current layout and marks the flags
// with that layout.
void UpgradeSettings(_PLUGINCFG* cfg);
// The chip-set id the settings choose; ids past the table give 0.
int ChipSetId(const _PLUGINCFG* cfg);

// The decode range by the begin and end selectors, start not after end.
void DecodeRange(const _PLUGINCFG* cfg, int64_t* start, int64_t* end);

// What DefaultSettings writes (without the settings result).
void WriteDefaults(_PLUGINCFG* cfg);

}  // namespace microwire
