#include "I2cItemText.h"

#include <cstdio>

#include "I2cSettings.h"
#include "ValueText.h"

namespace i2c {

std::string DurationText(uint64_t samples, int64_t sampleRate) {
  if (sampleRate <= 0) return std::string();
  const double ps = double(samples) * 1e12 / double(sampleRate);
  char text[64];
  if (ps >= 1e12)
    std::snprintf(text, sizeof text, "%.2f s", ps / 1e12);
  else if (ps >= 1e9)
    std::snprintf(text, sizeof text, "%.2f ms", ps / 1e9);
  else if (ps >= 1e6)
    std::snprintf(text, sizeof text, "%.2f us", ps / 1e6);
  else
    std::snprintf(text, sizeof text, "%.2f ns", ps / 1e3);
  return text;
}

int ItemText(const _PLUGINCFG* cfg, uint64_t value, std::string& text, int& colour) {
  text.clear();
  if (cfg->optionBits & kOptTiming) {
    // The idle items between the durations: the host hands the word over
    // zero-extended, and shown as a duration it would read as some 80 s.
    if (value == 0 || value == kIdleWord) {
      colour = -1;
      return 0;
    }
    if (int64_t(value) < 0) {
      colour = 15;
      return 1;
    }
    text = DurationText(value, cfg->sampleRate);
    if (value == 0xFFFFFFFFu) text = ">= " + text;
    colour = 14;
    return 1;
  }
  const uint32_t word = uint32_t(value);
  const bool prefixes = (cfg->flags & PLUGIN_FLAG_LABEL_IN_ROW) == 0;
  char number[64];
  FormatValueText(cfg->flags, word & 0xFF, cfg->displayFormat, 8, number, sizeof number, AsciiNames());
  switch (word >> 28) {
    case kItemStart:
      text = (word & 1) ? "Sr" : "S";
      colour = ColourIndex(cfg, (word & 1) ? kColRepeatStart : kColStart);
      return 1;
    case kItemAddress7:
      text = std::string(prefixes ? "Addr(7b):" : "") + number;
      colour = ColourIndex(cfg, kColAddress);
      return 1;
    case kItemAddress8:
      text = std::string(prefixes ? "Addr(8b):" : "") + number;
      colour = ColourIndex(cfg, kColAddress);
      return 1;
    case kItemAddress10First: {
      char bits[32];
      std::snprintf(bits, sizeof bits, "11110 + %d%d", int((word >> 1) & 1), int(word & 1));
      text = std::string(prefixes ? "Addr(10b):" : "") + bits;
      colour = ColourIndex(cfg, kColAddress);
      return 1;
    }
    case kItemAddress10Second:
      text = std::string(prefixes ? "Addr(10b):" : "") + number;
      colour = ColourIndex(cfg, kColAddress);
      return 1;
    case kItemReadWrite:
      text = (word & 0xFF) ? "Rd" : "Wr";
      colour = ColourIndex(cfg, (word & 0xFF) ? kColRead : kColWrite);
      return 1;
    case kItemAck:
      text = (word & 0xFF) ? "N" : "A";
      colour = (word & 0xFF) ? 14 : 10;
      return 1;
    case kItemDataWrite:
      text = number;
      colour = ColourIndex(cfg, kColWrite);
      return 1;
    case kItemDataRead:
      text = number;
      colour = ColourIndex(cfg, kColRead);
      return 1;
    case kItemStop:
      text = "P";
      colour = ColourIndex(cfg, kColStop);
      return 1;
    case 0x1:
      text = "Debug";
      colour = ColourIndex(cfg, kColRead);
      return 1;
    case 0x2:
      text = "UNKNOWN";
      colour = 0;
      return 1;
    default:
      text = "IDLE";
      colour = 15;
      return 0;
  }
}

}  // namespace i2c
