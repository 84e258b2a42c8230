#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Where the 3-Wire decoder keeps its settings inside the host record, the
// item words it produces and the widths of the 93-series EEPROMs. The
// record is saved with the page, so places and encodings are fixed.
namespace wire3 {

// +404.
constexpr uint16_t kOptStored = 1u << 0;
constexpr uint16_t kOptRdUsed = 1u << 1;

// +1688.
constexpr uint32_t kAppLed = 1u << 8;
constexpr uint32_t kAppLcd = 1u << 9;
constexpr uint32_t kAppEeprom = 1u << 10;

// +1696.
constexpr uint32_t kLatchRd = 1u << 0;
constexpr uint32_t kLatchHigh = 1u << 1;
constexpr uint32_t kLatchLow = 1u << 2;
constexpr uint32_t kLatchRising = 1u << 3;
constexpr uint32_t kLatchFalling = 1u << 4;

// +156.
constexpr uint32_t kFlagNoReport = 1u << 9;
constexpr uint32_t kFlagShortText = 1u << 10;

// Item words.
constexpr uint32_t kItemIdle = 0x00100000u;
constexpr uint32_t kItemUnfinished = 0x00020000u;
constexpr uint32_t kItemStart = 0x00080001u;
constexpr uint32_t kItemOperation = 0x01000000u;
constexpr uint32_t kOpRead = 0x00200000u;
constexpr uint32_t kOpWrite = 0x00400000u;
constexpr uint32_t kOpReadModifyWrite = 0x00800000u;
constexpr uint32_t kOpCommand = 0x00010000u;  // ERASE for the EEPROMs
constexpr uint32_t kItemExtended = 0x00800000u;
constexpr uint32_t kItemAddress = 0x02000000u;
constexpr uint32_t kItemCommand = 0x04000000u;
constexpr uint32_t kItemData = 0x08000000u;
constexpr uint32_t kItemWrittenNibble = 0x08040000u;

// Bits that tell the kinds apart.
constexpr uint32_t kBitUnfinished = 1u << 17;
constexpr uint32_t kBitWritten = 1u << 18;
constexpr uint32_t kBitStart = 1u << 19;
constexpr uint32_t kBitIdle = 1u << 20;
constexpr uint32_t kBitExtended = 1u << 23;
constexpr uint32_t kBitOperation = 1u << 24;
constexpr uint32_t kBitAddress = 1u << 25;
constexpr uint32_t kBitCommand = 1u << 26;
constexpr uint32_t kBitData = 1u << 27;

inline uint32_t SettingWord(const _PLUGINCFG* cfg, int offset) {
  const int32_t* words = &cfg->settings[0].first;
  return uint32_t(words[(offset - 1688) / 4]);
}
inline void SetSettingWord(_PLUGINCFG* cfg, int offset, uint32_t value) {
  int32_t* words = &cfg->settings[0].first;
  words[(offset - 1688) / 4] = int32_t(value);
}
inline uint32_t AppWord(const _PLUGINCFG* cfg) { return SettingWord(cfg, 1688); }
inline uint32_t ColourWord(const _PLUGINCFG* cfg) { return SettingWord(cfg, 1692); }
inline uint32_t LatchWord(const _PLUGINCFG* cfg) { return SettingWord(cfg, 1696); }

// Line i: 0 CS, 1 WR/SK, 2 DATA/DI, 3 RD/DO (+408 + 4 i).
inline int Channel(const _PLUGINCFG* cfg, int line) {
  return line % 2 == 0 ? cfg->channelMap[line / 2].first : cfg->channelMap[line / 2].second;
}
inline void SetChannel(_PLUGINCFG* cfg, int line, int channel) {
  if (line % 2 == 0)
    cfg->channelMap[line / 2].first = channel;
  else
    cfg->channelMap[line / 2].second = channel;
}

// EEPROM mode for the decoder and the report: +1688 bit 10.
inline bool EepromMode(const _PLUGINCFG* cfg) { return (AppWord(cfg) & kAppEeprom) != 0; }
inline bool LcdMode(const _PLUGINCFG* cfg) { return (AppWord(cfg) & kAppLcd) != 0; }
inline uint32_t LcdChip(const _PLUGINCFG* cfg) { return (AppWord(cfg) >> 14) & 0xF; }
inline bool ByteOrganisation(const _PLUGINCFG* cfg) { return ((ColourWord(cfg) >> 16) & 0xF) == 0; }
// Colour nibbles of +1692.
enum ColourNibble { kColOperation = 0, kColAddress = 1, kColCommand = 2, kColData = 3, kColStart = 5 };
inline int ColourIndex(const _PLUGINCFG* cfg, int nibble) {
  return int((ColourWord(cfg) >> (4 * nibble)) & 0xF);
}

// The widths and extended instructions of a 93-series EEPROM.
struct EepromChip {
  int addressBits;
  int dataBits;
  uint32_t extendedMask;
  uint32_t extended[4];  // EWEN, EWDS, ERAL, WRAL
};
// Chips and organisations other than 0 and 1 are the HT93LC66 x16.
const EepromChip& EepromChipOf(const _PLUGINCFG* cfg);

// The defaults DefaultSettings writes (without +248).
void WriteDefaults(_PLUGINCFG* cfg);

}  // namespace wire3
