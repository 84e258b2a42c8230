#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// The serial PSRAM decoder's words inside the host record: channels used at
// +160, the channel map from +408 (CS, CLK, DQS1, D0..D15, DQS2), the range
// at +1688, latch edge, bus width and DQS delay at +1692, the colours at
// +1696.
namespace psram {

enum Line { kCs = 0, kClk = 1, kDqs1 = 2, kD0 = 3, kDqs2 = 19, kLineCount = 20 };

inline uint32_t RangeWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].first); }
inline uint32_t BusWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].second); }
inline uint32_t ColourWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[1].first); }
inline void SetRangeWord(_PLUGINCFG* cfg, uint32_t w) { cfg->settings[0].first = int32_t(w); }
inline void SetBusWord(_PLUGINCFG* cfg, uint32_t w) { cfg->settings[0].second = int32_t(w); }
inline void SetColourWord(_PLUGINCFG* cfg, uint32_t w) { cfg->settings[1].first = int32_t(w); }

inline int RangeStartIndex(const _PLUGINCFG* cfg) { return int((RangeWord(cfg) >> 16) & 0xF); }
inline int RangeEndIndex(const _PLUGINCFG* cfg) { return int((RangeWord(cfg) >> 20) & 0xF); }
inline int LatchEdge(const _PLUGINCFG* cfg) { return int(BusWord(cfg) & 0xF); }
inline int BusWidthIndex(const _PLUGINCFG* cfg) { return int((BusWord(cfg) >> 4) & 0xF); }
inline int DqsDelay(const _PLUGINCFG* cfg) { return int((BusWord(cfg) >> 28) & 0xF); }
inline int CommandColour(const _PLUGINCFG* cfg) { return int(ColourWord(cfg) & 0xF); }
inline int AddressColour(const _PLUGINCFG* cfg) { return int((ColourWord(cfg) >> 4) & 0xF); }
inline int DataColour(const _PLUGINCFG* cfg) { return int((ColourWord(cfg) >> 8) & 0xF); }

inline int Channel(const _PLUGINCFG* cfg, int line) {
  const PluginChannelPair& pair = cfg->channelMap[line / 2];
  return line % 2 ? pair.second : pair.first;
}
inline void SetChannel(_PLUGINCFG* cfg, int line, int channel) {
  PluginChannelPair& pair = cfg->channelMap[line / 2];
  (line % 2 ? pair.second : pair.first) = channel;
}

void WriteDefaults(_PLUGINCFG* cfg);
// "Sync Read", "Linear Burst Read", ... or "Reserved".
const char* CommandName(uint32_t command);

}  // namespace psram
