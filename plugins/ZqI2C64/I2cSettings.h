#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Where the I2C decoder keeps its settings inside the host record. The
// record is saved with the page, so these places and encodings are fixed.
namespace i2c {

// Option bits at +404.
constexpr uint16_t kOptValid = 1u << 0;
constexpr uint16_t kOptShowNack = 1u << 1;
constexpr uint16_t kOptTiming = 1u << 3;
constexpr uint16_t kOptAscii = 1u << 4;

// The address word at +1688.
constexpr uint32_t kAddr7 = 1u << 31;
constexpr uint32_t kAddr8 = 1u << 30;
constexpr uint32_t kAddr10 = 1u << 29;

// Colour nibbles of the colour word at +1692.
enum ColourNibble {
  kColAddress = 0,
  kColWrite = 1,
  kColRead = 2,
  kColStart = 4,
  kColRepeatStart = 5,
  kColStop = 6
};

// Item types (bits 28-31 of an item word).
enum ItemType : uint32_t {
  kItemAddress10Second = 0x5,
  kItemAddress10First = 0x6,
  kItemAddress8 = 0x7,
  kItemStop = 0x8,
  kItemDataWrite = 0x9,
  kItemDataRead = 0xA,
  kItemAck = 0xB,
  kItemReadWrite = 0xC,
  kItemAddress7 = 0xD,
  kItemStart = 0xE,
  kItemIdle = 0xF
};
constexpr uint32_t kIdleWord = 0xF0000000u;

inline uint32_t Word(const _PLUGINCFG* cfg, int offset) {
  // The settings pairs start at +1688; each int32 is one word.
  const int index = (offset - 1688) / 4;
  const int32_t* words = &cfg->settings[0].first;
  return uint32_t(words[index]);
}
inline void SetWord(_PLUGINCFG* cfg, int offset, uint32_t value) {
  int32_t* words = &cfg->settings[0].first;
  words[(offset - 1688) / 4] = int32_t(value);
}

inline uint32_t AddressWord(const _PLUGINCFG* cfg) { return Word(cfg, 1688); }
inline uint32_t ColourWord(const _PLUGINCFG* cfg) { return Word(cfg, 1692); }
inline uint32_t FilterWord(const _PLUGINCFG* cfg) { return Word(cfg, 1696); }
inline int ColourIndex(const _PLUGINCFG* cfg, int nibble) {
  return int((ColourWord(cfg) >> (4 * nibble)) & 0xF);
}
inline int DataColumns(const _PLUGINCFG* cfg) { return ((FilterWord(cfg) >> 8) & 0xF) == 0 ? 8 : 16; }
inline int SclChannel(const _PLUGINCFG* cfg) { return cfg->channelMap[0].first; }
inline int SdaChannel(const _PLUGINCFG* cfg) { return cfg->channelMap[0].second; }
inline void SetSclChannel(_PLUGINCFG* cfg, int channel) { cfg->channelMap[0].first = channel; }
inline void SetSdaChannel(_PLUGINCFG* cfg, int channel) { cfg->channelMap[0].second = channel; }

// Timeout of the timing mode in microseconds: integer part, scaled fraction
// and scale exponent (a negative exponent multiplies).
inline double TimeoutMicroseconds(const _PLUGINCFG* cfg) {
  const int32_t whole = int32_t(Word(cfg, 1700));
  const int32_t fraction = int32_t(Word(cfg, 1704));
  int32_t exponent = int32_t(Word(cfg, 1708));
  double scale = 1;
  const bool negative = exponent < 0;
  if (negative) exponent = -exponent;
  for (int32_t i = 0; i < exponent && i < 30; ++i) scale *= 10;
  return negative ? whole + fraction * scale : whole + fraction / scale;
}

// The defaults DefaultSettings writes (the timeout words stay).
void WriteDefaults(_PLUGINCFG* cfg);

}  // namespace i2c
