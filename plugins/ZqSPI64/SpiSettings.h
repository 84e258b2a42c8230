#pragma once

#include <cstdint>
#include <cstring>

#include "DecoderPluginApi.h"

// Where the SPI decoder keeps its settings inside the host record. The
// record is saved with the page, so these places and bit layouts are fixed:
//   +160  channels used
//   +404  SpiOptions (16 bits)
//   +408  SpiChannels, one int32 per signal
//   +1688 SpiRangeWord, +1692 SpiReportWord, +1696 SpiPhaseLengths
namespace spi {

// SpiOptions bits.
constexpr uint16_t kOptLayout = 1u << 0;
constexpr uint16_t kOptCsActiveLow = 1u << 1;
constexpr uint16_t kOptSdiFalling = 1u << 2;
constexpr uint16_t kOptSdoFalling = 1u << 3;
constexpr uint16_t kOptOneDataLine = 1u << 4;
constexpr uint16_t kOptMsbFirst = 1u << 6;
constexpr uint16_t kOptExternalClock = 1u << 7;
constexpr uint16_t kOptCsPresent = 1u << 8;
constexpr uint16_t kOptPhases = 1u << 9;

// SpiReportWord bits.
constexpr uint32_t kRptShowIdle = 1u << 5;
constexpr uint32_t kRptSixteenPerRow = 1u << 6;
constexpr uint32_t kRptSizeHigh = 1u << 7;
constexpr uint32_t kRptHideAsciiInfo = 1u << 8;
constexpr uint32_t kRptRowWords = 1u << 9;

// Show-data modes of the two-data-line types (SpiOptions bits 10-11).
enum ShowData { kShowSdi = 0, kShowSdo = 1, kShowBoth = 2 };

enum SpiType { kType4Wire = 0, kType3Wire = 1, kType3WireNoCs = 2, kType2WireNoCs = 3 };

inline uint16_t Options(const _PLUGINCFG* cfg) { return cfg->optionBits; }
inline void SetOptions(_PLUGINCFG* cfg, uint16_t value) { cfg->optionBits = value; }

// SpiChannels entry signal (0..255) as one int32 of the channel area.
inline int32_t Channel(const _PLUGINCFG* cfg, int signal) {
  int32_t channel = -1;
  if (signal >= 0 && signal < 256)
    std::memcpy(&channel, reinterpret_cast<const uint8_t*>(cfg->channelMap) + 4 * signal, 4);
  return channel;
}
inline void SetChannel(_PLUGINCFG* cfg, int signal, int32_t channel) {
  if (signal >= 0 && signal < 256)
    std::memcpy(reinterpret_cast<uint8_t*>(cfg->channelMap) + 4 * signal, &channel, 4);
}

inline uint32_t RangeWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].first); }
inline uint32_t ReportWord(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].second); }
inline uint32_t PhaseLengths(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[1].first); }
inline void SetRangeWord(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[0].first = int32_t(v); }
inline void SetReportWord(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[0].second = int32_t(v); }
inline void SetPhaseLengths(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[1].first = int32_t(v); }

inline int Type(const _PLUGINCFG* cfg) { return (Options(cfg) >> 4) & 3; }
inline bool OneDataLine(const _PLUGINCFG* cfg) { return (Options(cfg) & kOptOneDataLine) != 0; }
inline int ShowDataMode(const _PLUGINCFG* cfg) { return (Options(cfg) >> 10) & 3; }
inline int Delay(const _PLUGINCFG* cfg) { return (Options(cfg) >> 12) & 3; }

// Word size as stored: 4 to 67 bits.
inline int WordSize(const _PLUGINCFG* cfg) {
  const uint32_t r = ReportWord(cfg);
  return 4 + int(r & 0x1F) + ((r & kRptSizeHigh) ? 32 : 0);
}
// Width the decoder and the report assemble words in: 32 with the
// write-latency-read framing.
inline int AssemblyWordSize(const _PLUGINCFG* cfg) {
  return (Options(cfg) & kOptPhases) ? 32 : WordSize(cfg);
}
int WordsPerRow(const _PLUGINCFG* cfg);

inline int WriteLength(const _PLUGINCFG* cfg) { return int(PhaseLengths(cfg) >> 16); }
inline int ReadLength(const _PLUGINCFG* cfg) { return int(PhaseLengths(cfg) & 0xFFFF); }
inline int LatencyLength(const _PLUGINCFG* cfg) { return int(ReportWord(cfg) >> 16); }

// Frame guard time in samples; 0 disables guard-time framing.
int64_t GuardSamples(const _PLUGINCFG* cfg);

// Decode range in samples from the range selectors.
void DecodeRange(const _PLUGINCFG* cfg, int64_t* begin, int64_t* end);

// Signal tables per type: names, count, which signal is SCK.
const char* SignalName(int type, int signal);
int SignalCount(int type);
int SckSignal(int type);
// Signal index of CS, SDI, SDO, SDA for a type, -1 when the type has none.
int CsSignal(int type);
int SdiSignal(int type);
int SdoSignal(int type);
int SdaSignal(int type);

void WriteDefaults(_PLUGINCFG* cfg);
// Converts a record of the older single-type layout, once.
void UpgradeSpiSettings(_PLUGINCFG* cfg);

}  // namespace spi
