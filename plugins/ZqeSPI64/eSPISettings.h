#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Where the eSPI decoder keeps its settings inside the host record, and what
// a decode derives from them. The record is saved with the page, so these
// places and bit positions are fixed.
namespace espi {

// Signal slots of the channel table, in the order ChannelName prints them.
enum eSPISignal { kCS = 0, kSCK = 1, kIO0 = 2, kIO1 = 3, kIO2 = 4, kIO3 = 5, kAlert = 6, kReset = 7 };
constexpr int kSignalCount = 8;

// eSPIPinOptions (plug-in option word 0).
constexpr uint32_t kPinAlert = 1u << 0;
constexpr uint32_t kPinSingleRow = 1u << 1;
constexpr uint32_t kPinStatusBits = 1u << 2;
constexpr uint32_t kPinConfigFields = 1u << 3;
constexpr int kPinIoModeShift = 4;
constexpr uint32_t kPinAlertMode = 1u << 6;
constexpr uint32_t kPinGlitch = 1u << 7;
constexpr int kPinSelectionShift[4] = {8, 14, 20, 26};

// eSPIDisplayOptions (plug-in option word 1).
constexpr uint32_t kDispRaw = 1u << 8;
constexpr uint32_t kDispAutoTiming = 1u << 9;
constexpr uint32_t kDispVWire = 1u << 10;
constexpr uint32_t kDispCsActiveHigh = 1u << 11;
constexpr uint32_t kDispRisingResponse = 1u << 12;
constexpr uint32_t kDispReset = 1u << 13;
constexpr uint32_t kDispEcKbc = 1u << 14;
constexpr uint32_t kDispOob = 1u << 15;
constexpr int kDispTshslShift = 16;
constexpr int kDispTclqvShift = 24;

// eSPIFilterOptions (the 16-bit option word the host copies with the channels).
constexpr uint16_t kFiltSaved = 1u << 0;
constexpr int kFiltTypeShift = 1;
constexpr uint16_t kFiltNoPopup = 1u << 4;
constexpr uint16_t kFiltRpmc = 1u << 5;

// Filter types: the display filter (0-2) and the stored address filters.
constexpr int kFilterDefault = 0;
constexpr int kFilterShowSelected = 1;
constexpr int kFilterHideSelected = 2;
constexpr int kFilterAddressFirst = 3;
constexpr int kAddressFilterCount = 5;  // three bits keep types 3-7

// eSPIColourIndexes nibbles.
enum ColourField {
  kColOpCode = 0,
  kColCycleType,
  kColTag,
  kColLength,
  kColAddress,
  kColData,
  kColResponse,
  kColStatus
};

inline const int32_t* Slots(const _PLUGINCFG* cfg) { return &cfg->channelMap[0].first; }
inline int32_t* Slots(_PLUGINCFG* cfg) { return &cfg->channelMap[0].first; }
inline uint32_t PinOptions(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].first); }
inline uint32_t DisplayOptions(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[0].second); }
inline uint32_t ColourIndexes(const _PLUGINCFG* cfg) { return uint32_t(cfg->settings[1].first); }
inline uint16_t FilterOptions(const _PLUGINCFG* cfg) { return cfg->optionBits; }
inline void SetPinOptions(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[0].first = int32_t(v); }
inline void SetDisplayOptions(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[0].second = int32_t(v); }
inline void SetColourIndexes(_PLUGINCFG* cfg, uint32_t v) { cfg->settings[1].first = int32_t(v); }
inline void SetFilterOptions(_PLUGINCFG* cfg, uint16_t v) { cfg->optionBits = v; }

inline int ColourIndex(const _PLUGINCFG* cfg, int field) {
  return int((ColourIndexes(cfg) >> (4 * field)) & 0xF);
}
inline int FilterType(const _PLUGINCFG* cfg) { return (FilterOptions(cfg) >> kFiltTypeShift) & 7; }
inline int CommandSelection(const _PLUGINCFG* cfg, int i) {
  return int((PinOptions(cfg) >> kPinSelectionShift[i]) & 0x3F);
}

// The defaults the DefaultSettings export writes (the filter word stays).
void WriteDefaults(_PLUGINCFG* cfg);

// What one decode reads from the record, in samples where it is a time.
struct eSPIDecodeSettings {
  int64_t rangeStart = 0;
  int64_t rangeEnd = 0;
  int channel[kSignalCount] = {};  // slot 7 is the Reset# channel wherever it is stored
  bool alertPin = false;
  bool resetPin = false;
  bool csActiveHigh = false;
  bool risingResponse = false;
  bool glitchFilter = false;
  bool autoTiming = false;
  int dataLines = 1;  // 8 asks for detection
  int alertMode = 0;  // 0 from I/O[1], 1 from Alert#
  int64_t psPerSample = 0;
  int64_t tclqvSamples = 0;
  int64_t tshslSamples = 0;
};

eSPIDecodeSettings ReadDecodeSettings(const _PLUGINCFG* cfg);

// ceil(ns * 1000 / psPerSample), 0 without a sample rate.
int64_t NanosecondsToSamples(int ns, int64_t psPerSample);

// tCLQV and tSHSL in ns for a measured clock frequency (auto timing).
void TimingForClock(double hz, int* tclqvNs, int* tshslNs);

// The report column widths of either report layout, 18 entries ending in 0.
const int32_t* ReportColumnWidths(bool raw);

}  // namespace espi
