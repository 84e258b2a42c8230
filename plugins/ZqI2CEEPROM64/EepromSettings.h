#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Where the 24-series EEPROM decoder keeps its settings inside the host
// record. The record is saved with the page, so places and encodings are
// fixed.
namespace i2ceeprom {

// Flag bits at +404; bits 0-3 hold the word-address width index W.
constexpr uint16_t kWidthMask = 0x000F;
constexpr uint16_t kOpt24LCS = 1u << 4;
constexpr uint16_t kOpt24LCSAny = 0x00F0;  // the report layout looks at bits 4-7
constexpr uint16_t kOptValid = 1u << 8;
constexpr uint16_t kOptWidthVariant = 1u << 9;
constexpr uint16_t kOptControlCode = 1u << 10;
constexpr uint16_t kOpt7Bit = 1u << 11;
constexpr uint16_t kOptStoredByDialog = 1u << 12;
constexpr uint16_t kOpt8Bit = 1u << 13;

// Flags of +156 this plug-in reads.
constexpr uint32_t kFlagNoReport = 1u << 9;
constexpr uint32_t kFlagShortText = 1u << 10;

// Item words: the bits above the low byte say what the item is.
constexpr uint32_t kItemStart = 0x40000000u;
constexpr uint32_t kItemControlCode = 0x80000000u;
constexpr uint32_t kItemChipSelect = 0x00200000u;
constexpr uint32_t kItemOutputEnable = 0x00400000u;
constexpr uint32_t kItemCommandSelect = 0x00010000u;
constexpr uint32_t kItemAddress7 = 0x00000200u;
constexpr uint32_t kItemAddress8Write = 0x04000100u;
constexpr uint32_t kItemAddress8Read = 0x02000100u;
constexpr uint32_t kItemWrite = 0x04000000u;
constexpr uint32_t kItemRead = 0x02000000u;
constexpr uint32_t kItemAck = 0x08000000u;
constexpr uint32_t kItemNack = 0x00100000u;
constexpr uint32_t kItemWordAddress = 0x00001000u;
constexpr uint32_t kItemHighAddress = 0x00002000u;
constexpr uint32_t kItemLowAddress = 0x00004000u;
constexpr uint32_t kItemDeviceId = 0x00800000u;
constexpr uint32_t kItemData = 0x00020000u;
constexpr uint32_t kItemIncomplete = 0x10000000u;
constexpr uint32_t kItemStop = 0x00000000u;
constexpr uint32_t kItemStopAlt = 0x00040000u;
constexpr uint32_t kItemIdle = 0x20000000u;

// Colour numbers: nibble k of +1692 (k < 8) or k - 8 of +1696.
enum Colour {
  kColStart = 0,
  kColControl,
  kColAddress,
  kColRead,
  kColWrite,
  kColAck,
  kColNack,
  kColChip,
  kColOutputEnable,
  kColDeviceId,
  kColCommandSelect,
  kColData,
  kColStop,
  kColourCount
};

inline uint32_t SettingWord(const _PLUGINCFG* cfg, int offset) {
  const int32_t* words = &cfg->settings[0].first;
  return uint32_t(words[(offset - 1688) / 4]);
}
inline void SetSettingWord(_PLUGINCFG* cfg, int offset, uint32_t value) {
  int32_t* words = &cfg->settings[0].first;
  words[(offset - 1688) / 4] = int32_t(value);
}
inline uint32_t RangeWord(const _PLUGINCFG* cfg) { return SettingWord(cfg, 1688); }
inline uint32_t ColourWord0(const _PLUGINCFG* cfg) { return SettingWord(cfg, 1692); }
inline uint32_t ColourWord1(const _PLUGINCFG* cfg) { return SettingWord(cfg, 1696); }
inline bool GlitchFilterOn(const _PLUGINCFG* cfg) { return ((ColourWord1(cfg) >> 20) & 0xF) != 0; }
inline int SclChannel(const _PLUGINCFG* cfg) { return cfg->channelMap[0].first; }
inline int SdaChannel(const _PLUGINCFG* cfg) { return cfg->channelMap[0].second; }
inline int WidthIndex(const _PLUGINCFG* cfg) { return cfg->optionBits & kWidthMask; }

// The colour index of colour number k.
inline int ColourIndex(const _PLUGINCFG* cfg, int k) {
  return k < 8 ? int((ColourWord0(cfg) >> (4 * k)) & 0xF) : int((ColourWord1(cfg) >> (4 * (k - 8))) & 0xF);
}

// The flags the decoder works with: settings never stored (bit 8 clear)
// mean control-code addressing. The record itself is left as it is.
inline uint16_t EffectiveOptions(const _PLUGINCFG* cfg) {
  return uint16_t(cfg->optionBits | ((cfg->optionBits & kOptValid) ? 0 : kOptControlCode));
}

// What the first data bytes of a write frame are, by the width index:
// one word-address byte (4 to 8 bits), a high and a low byte (12 to 16
// bits), or none for an index the settings cannot hold.
enum class AddressBytes { kWord, kHighLow, kNone };
inline AddressBytes AddressBytesOf(int widthIndex) {
  if (widthIndex <= 2) return AddressBytes::kWord;
  if (widthIndex <= 7) return AddressBytes::kHighLow;
  return AddressBytes::kNone;
}

// The defaults DefaultSettings writes (without +248).
void WriteDefaults(_PLUGINCFG* cfg);

}  // namespace i2ceeprom
