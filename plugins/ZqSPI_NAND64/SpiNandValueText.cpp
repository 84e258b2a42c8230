#include "SpiNandValueText.h"

#include <algorithm>
#include <cstdio>

#include "SpiNandAnalysis.h"
#include "SpiNandSettings.h"
#include "SpiNandTableCursor.h"
#include "ValueText.h"

namespace spinand {

namespace {

std::string Padded(const char* digits, int width) {
  std::string text(digits);
  if (int(text.size()) < width) text.insert(0, size_t(width) - text.size(), '0');
  return text;
}

int Radix(const _PLUGINCFG* cfg) { return cfg->displayFormat == 4 ? 0 : cfg->displayFormat; }

}  // namespace

std::string ValueText(const _PLUGINCFG* cfg, uint32_t value, int bits) {
  char text[80];
  FormatValueText(cfg->flags, value, Radix(cfg), std::max(1, bits), text, sizeof text, AsciiNames());
  return text;
}

std::string ValueText64(const _PLUGINCFG* cfg, uint64_t value, int bits) {
  if (bits <= 32) return ValueText(cfg, uint32_t(value), bits);
  const uint64_t masked = bits >= 64 ? value : value & ((UINT64_C(1) << bits) - 1);
  char text[80];
  switch (Radix(cfg)) {
    case 1:
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(masked));
      break;
    case 2:
      std::snprintf(text, sizeof text, "%llo", static_cast<unsigned long long>(masked));
      return Padded(text, (bits + 2) / 3);
    case 3: {
      std::string digits;
      for (int b = bits - 1; b >= 0; --b) digits += ((masked >> b) & 1) ? '1' : '0';
      return digits;
    }
    default:
      std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(masked));
      return Padded(text, (bits + 3) / 4);
  }
  return text;
}

std::string DurationText(int64_t samples, int64_t sampleRate) {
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
  colour = -1;
  const auto* pair = reinterpret_cast<const int32_t*>(uintptr_t(value));
  if (!(cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST) || !pair || pair[0] < 2) return 1;
  const uint32_t word = uint32_t(pair[1]);
  const uint32_t v = uint32_t(pair[2]);
  const int kind = int(word & 0xFF);
  // A cursor of this call's own: the read mode of the item, never the one a
  // decode running on another thread is switching.
  SpiNandTableCursor cursor;
  cursor.SelectDevice(VendorIndex(cfg), DeviceIndex(cfg));
  cursor.SetReadMode(int((word >> 16) & 1));
  const SpiNandCommand& r = cursor.Row(int((word >> 8) & 0xFF));
  switch (kind) {
    case SpiNandAnalysis::kOpcode:
      text = "(" + ValueText(cfg, v, 8) + ")" + r.LabelName();
      colour = ColourIndex(cfg, kClrOpCode);
      return 1;
    case SpiNandAnalysis::kAddress: {
      const int bits = std::max(8, 8 * r.addressBytes);
      const SpiNandFeatureRegister* reg = (r.flags & kFeat) ? cursor.FeatureRegister(v) : nullptr;
      text = reg ? "(" + ValueText(cfg, v, bits) + ")" + reg->name : ValueText(cfg, v, bits);
      colour = ColourIndex(cfg, kClrAddress);
      return 1;
    }
    case SpiNandAnalysis::kDummy:
      text = ValueText(cfg, v, std::min(8, std::max(1, r.addressWidth * r.dummyBits)));
      colour = ColourIndex(cfg, kClrDummy);
      return 1;
    case SpiNandAnalysis::kData:
    case SpiNandAnalysis::kExtraData:
    case SpiNandAnalysis::kStreamData:
      text = ValueText(cfg, v, 8);
      colour = ColourIndex(cfg, r.direction == 1 ? kClrDataOut : kClrDataIn);
      return 1;
    case SpiNandAnalysis::kEnd:
      text = "Idle";
      colour = 15;
      return 0;
    case SpiNandAnalysis::kPair:
      text = ValueText(cfg, v >> 8, 8) + "/" + ValueText(cfg, v & 0xFF, 8);
      colour = ColourIndex(cfg, kClrDataOut);
      return 1;
    default:
      text = ValueText(cfg, v, 8);
      colour = 255;
      return 1;
  }
}

}  // namespace spinand
