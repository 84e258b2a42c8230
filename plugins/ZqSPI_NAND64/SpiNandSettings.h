#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// The SPI NAND decoder's words inside the host record: the option word at
// +1688 (vendor, device, start-up read mode, HOLD#, physical address,
// collapse), the bytes at +1692 (range, deselect and output-valid times),
// the colour nibbles at +1696 and the option bits at +404.
namespace spinand {

enum Line { kCs = 0, kSck, kSo0, kSo1, kSo2, kSo3, kLineCount };

constexpr uint16_t kOptValid = 1;
constexpr uint16_t kOptLatchOnRise = 2;

constexpr uint32_t kReadModeBit = 1u << 15;
constexpr uint32_t kHoldBit = 1u << 16;
constexpr uint32_t kPhysicalBit = 1u << 17;
constexpr uint32_t kNoCollapseBit = 1u << 18;

inline uint32_t OptionWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].first); }
inline void SetOptionWord(_PLUGINCFG* cfg, uint32_t word) { cfg->settings[0].first = int32_t(word); }
inline uint32_t TimingWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].second); }
inline void SetTimingWord(_PLUGINCFG* cfg, uint32_t word) { cfg->settings[0].second = int32_t(word); }
inline uint32_t ColourWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[1].first); }
inline void SetColourWord(_PLUGINCFG* cfg, uint32_t word) { cfg->settings[1].first = int32_t(word); }

inline int VendorIndex(const _PLUGINCFG* cfg) { return int(OptionWord(cfg) & 0xF); }
inline int DeviceIndex(const _PLUGINCFG* cfg) { return int((OptionWord(cfg) >> 4) & 0x7F); }
inline int StartReadMode(const _PLUGINCFG* cfg) { return (OptionWord(cfg) & kReadModeBit) ? 1 : 0; }
inline int RangeStartIndex(const _PLUGINCFG* cfg) { return int(TimingWord(cfg) & 0xF); }
inline int RangeEndIndex(const _PLUGINCFG* cfg) { return int((TimingWord(cfg) >> 4) & 0xF); }
inline int DeselectNs(const _PLUGINCFG* cfg) { return int((TimingWord(cfg) >> 16) & 0xFF); }
inline int OutputValidNs(const _PLUGINCFG* cfg) { return int((TimingWord(cfg) >> 24) & 0xFF); }

// Colour settings, in the order of their nibbles.
enum Colour { kClrOpCode = 0, kClrAddress, kClrDataIn, kClrDataOut, kClrDummy };
inline int ColourIndex(const _PLUGINCFG* cfg, Colour which) {
  return int((ColourWord(cfg) >> (4 * which)) & 0xF);
}

// The channel numbers are 32-bit words from +408, one per bus line.
inline int Channel(const _PLUGINCFG* cfg, int line) {
  const PluginChannelPair& pair = cfg->channelMap[line / 2];
  return line % 2 ? pair.second : pair.first;
}
inline void SetChannel(_PLUGINCFG* cfg, int line, int channel) {
  PluginChannelPair& pair = cfg->channelMap[line / 2];
  (line % 2 ? pair.second : pair.first) = channel;
}

void WriteDefaults(_PLUGINCFG* cfg);

}  // namespace spinand
