#pragma once

#include <cstdint>
#include <string>

#include "DecoderPluginApi.h"

// Texts of SPI NAND values: numbers in the host's radix and value flags,
// durations, and the waveform label of one item.
namespace spinand {

// v of bits bits (1..32) through the common formatter; the ASCII radix
// shows as hexadecimal.
std::string ValueText(const _PLUGINCFG* cfg, uint32_t value, int bits);
// The same for addresses wider than 32 bits (physical addresses, 48 bits).
std::string ValueText64(const _PLUGINCFG* cfg, uint64_t value, int bits);
std::string DurationText(int64_t samples, int64_t sampleRate);

// Label text and colour index of the item the host hands to DataConv:
// with a value list, value points to {count, kind word, value}. Returns 0
// for an end item, else 1; colour is -1 when there is nothing to show.
int ItemText(const _PLUGINCFG* cfg, uint64_t value, std::string& text, int& colour);

}  // namespace spinand
