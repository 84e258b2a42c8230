#include "SpiItemText.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CColorPicker.h"
#include "SpiSettings.h"
#include "SpiValueFormat.h"

namespace {

std::string Word(const _PLUGINCFG* cfg, uint64_t value, int width) {
  char text[96];
  FormatSpiWord(cfg->flags, value, cfg->displayFormat, width, text, sizeof text, AsciiNames());
  return text;
}

int32_t Finish(_PLUGINCFG* cfg, const std::string& label, int colour, char* text, int32_t size) {
  if (text && size > 0) std::snprintf(text, size_t(size), "%s", label.c_str());
  if (colour == 0) {
    cfg->coloursGiven = 0;
    return 0;
  }
  const uint32_t range = spi::RangeWord(cfg);
  const int index = int(colour == 1 ? (range >> 8) & 0xF : (range >> 12) & 0xF);
  cfg->textColour = CColorPicker::TextColor(index);
  cfg->backColour = CColorPicker::BackColor(index);
  cfg->coloursGiven = 24;
  return 1;
}

}  // namespace

int32_t SpiItemText(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  spi::UpgradeSpiSettings(cfg);
  if (!(cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST))
    return Finish(cfg, uint32_t(value) == 0 ? "Idle" : "", 0, text, size);
  const int32_t* group = reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(value));
  if (!group) return Finish(cfg, "", 0, text, size);
  const int32_t count =
      group[0] < 0 ? 0 : (group[0] > kPluginDataConvMaxGroup ? kPluginDataConvMaxGroup : group[0]);
  if (count < 1) return Finish(cfg, "", 0, text, size);
  const uint32_t kind = uint32_t(group[1]);
  if (kind == 0) return Finish(cfg, "Idle", 0, text, size);
  if (kind >= 6) {
    cfg->coloursGiven = 0;
    return 0;
  }
  const int w = spi::AssemblyWordSize(cfg);
  const int perValue = w > 32 ? 2 : 1;
  // Entries past the group read as 0, so a group cut short stays in bounds.
  auto entry = [&](int i) -> uint32_t { return i < count ? uint32_t(group[1 + i]) : 0u; };
  const uint64_t a = perValue == 2 ? (uint64_t(entry(2)) << 32) | entry(1) : entry(1);
  const uint64_t b = perValue == 2 ? (uint64_t(entry(4)) << 32) | entry(3) : entry(1 + perValue);
  if (!spi::OneDataLine(cfg)) {
    const int show = spi::ShowDataMode(cfg);
    std::string label;
    if (show == spi::kShowSdi) return Finish(cfg, Word(cfg, a, w), 1, text, size);
    if (show == spi::kShowBoth) label = Word(cfg, a, w) + "/";
    if (show == 3) return Finish(cfg, "", 2, text, size);
    label += Word(cfg, b, w);
    return Finish(cfg, label, show == spi::kShowSdo ? 2 : 1, text, size);
  }
  const int writeWidth = spi::WriteLength(cfg) < 32 ? spi::WriteLength(cfg) : 32;
  const int readWidth = spi::ReadLength(cfg) < 32 ? spi::ReadLength(cfg) : 32;
  switch (kind) {
    case 1:
      return Finish(cfg, Word(cfg, a, w), 1, text, size);
    case 2:
      return Finish(cfg, "Write:" + Word(cfg, a, writeWidth), 1, text, size);
    case 4:
      return Finish(cfg, "Read:" + Word(cfg, a, readWidth), 2, text, size);
    case 3:
      return Finish(cfg, "-Lantecy-", 0, text, size);
    default:
      return Finish(cfg, "", 0, text, size);
  }
}
