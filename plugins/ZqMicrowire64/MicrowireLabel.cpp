#include "MicrowireLabel.h"

#include "MicrowireChipSets.h"
#include "MicrowireSettings.h"
#include "ValueText.h"

namespace microwire {

namespace {

std::string Value(const _PLUGINCFG* cfg, uint32_t value, int width) {
  char text[64];
  FormatValueText(cfg->flags, value & LowBitMask(width), cfg->displayFormat, width, text, sizeof text,
                  AsciiNames());
  return text;
}

}  // namespace

int RowLabel(const _PLUGINCFG* cfg, uint32_t code, std::string& text, bool& written, int& colour) {
  const bool brief = (cfg->flags & kHostShortLabels) != 0;
  const MicrowireChipSet& chip = ChipSetParams(ChipSetId(cfg));
  const uint32_t value = code & 0xFFFFFF;
  written = true;
  auto command = [&](const char* full, const char* shortText, int index) {
    text = brief ? shortText : full;
    colour = index;
  };
  auto withValue = [&](const char* prefix, const char* shortPrefix, const std::string& v, int index) {
    text = (brief ? std::string(shortPrefix) : std::string(prefix)) + v;
    colour = index;
  };
  switch (KindOf(code)) {
    case kIdle:
      text = "Idle";
      return 0;
    case kStartBit:
      command("Start Bit", "S", 2);
      break;
    case kRead:
      command("Read", "R", ColourIndex(cfg, Colour::kRead));
      break;
    case kWrite:
      command("Write", "W", ColourIndex(cfg, Colour::kWrite));
      break;
    case kErase:
      command("Erase", "E", ColourIndex(cfg, Colour::kErase));
      break;
    case kWral:
      command("Write All", "WRAL", ColourIndex(cfg, Colour::kWral));
      break;
    case kEral:
      command("Erase All", "ERAL", ColourIndex(cfg, Colour::kEral));
      break;
    case kEwds:
      command("Erase / Write Disable", "EWDS", ColourIndex(cfg, Colour::kEwds));
      break;
    case kEwen:
      command("Erase / Write Enable", "EWEN", ColourIndex(cfg, Colour::kEwen));
      break;
    case kReadAddr:
      withValue("Address: ", "A: ", Value(cfg, value, chip.addressBits), ColourIndex(cfg, Colour::kRead));
      break;
    case kWriteAddr:
      withValue("Address: ", "A: ", Value(cfg, value, chip.addressBits), ColourIndex(cfg, Colour::kWrite));
      break;
    case kEraseAddr:
      withValue("Address: ", "A: ", Value(cfg, value, chip.addressBits), ColourIndex(cfg, Colour::kErase));
      break;
    case kReadDo:
      withValue("Data: ", "", Value(cfg, value, chip.dataBits), ColourIndex(cfg, Colour::kRead));
      break;
    case kWriteDi:
      withValue("Data: ", "", Value(cfg, value, chip.dataBits), ColourIndex(cfg, Colour::kWrite));
      break;
    case kWralDi:
      withValue("Data: ", "", Value(cfg, value, chip.dataBits), ColourIndex(cfg, Colour::kWral));
      break;
    case kDummyBits:
      withValue("Dummy: ", "", Value(cfg, value, 8), 15);
      break;
    case kDummyBit:
      withValue("Dummy: ", "", Value(cfg, value, 1), 15);
      break;
    case kReadDummy:
      withValue("Dummy: ", "", Value(cfg, value, 1), (value & 1) ? 14 : 15);
      break;
    case kUnknown:
      command("Unknown", "U", 14);
      break;
    case kUncomplete:
      withValue("Uncomplete Byte: ", "", Value(cfg, value, chip.dataBits), 14);
      break;
    default:
      written = false;
      colour = 0;
      break;
  }
  return 1;
}

}  // namespace microwire
