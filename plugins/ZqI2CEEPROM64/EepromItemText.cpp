#include "EepromItemText.h"

#include "EepromSettings.h"
#include "ValueText.h"

namespace i2ceeprom {

namespace {

// Masks of the high and low address bytes by width index (4, 7, 8, 12, 13,
// 14, 15, 16 address bits).
const uint32_t kHighMask[8] = {0, 0, 0, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};
const uint32_t kLowMask[8] = {0x0F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

const char* LabelCommandName(uint32_t value) {
  switch (value) {
    case 0:
      return "Set Write Protection Fuse";
    case 1:
      return "Read";
    case 2:
      return "Write";
    case 4:
      return "Assign Addr";
    case 6:
      return "Clear Addr";
    default:
      return nullptr;
  }
}

}  // namespace

std::string ValueText(const _PLUGINCFG* cfg, uint32_t value, int bits) {
  char text[64];
  const int radix = cfg->displayFormat == 4 ? 0 : cfg->displayFormat;
  FormatValueText(cfg->flags, value, radix, bits, text, sizeof text, AsciiNames());
  return text;
}

const char* ReportCommandName(uint32_t value) {
  static const char* const kNames[4] = {"Set Write Protection Fuse", "Read", "Write", "Assign Addr"};
  return kNames[value & 3];
}

int ItemText(const _PLUGINCFG* cfg, uint32_t word, std::string& text, int& colour, bool& textWritten) {
  const bool shortText = (cfg->flags & kFlagShortText) != 0;
  const uint32_t kind = word & 0xFFFFFF00u;
  const uint32_t low = word & 0xFF;
  const int width = WidthIndex(cfg);
  auto field = [&](const char* name, const std::string& value, int colourNumber) {
    text = shortText ? value : std::string(name) + value;
    colour = ColourIndex(cfg, colourNumber);
  };
  textWritten = true;
  switch (kind) {
    case kItemStart:
      text = (word & 1) ? "Sr" : "S";
      colour = ColourIndex(cfg, kColStart);
      return 1;
    case kItemControlCode:
      field("Control Code: ", ValueText(cfg, word & 0xF, 4), kColControl);
      return 1;
    case kItemChipSelect:
      field("Chip Select: ", ValueText(cfg, word & 7, 3), kColChip);
      return 1;
    case kItemOutputEnable:
      field("OE: ", ValueText(cfg, word & 1, 1), kColOutputEnable);
      return 1;
    case kItemCommandSelect: {
      const char* name = LabelCommandName(low);
      field("Command Select: ", name ? std::string(name) : ValueText(cfg, low, 8), kColCommandSelect);
      return 1;
    }
    case kItemAddress7:
      field("Addr(7b): ", ValueText(cfg, word & 0x7F, 7), kColControl);
      return 1;
    case kItemAddress8Read:
      field("Rd(8b): ", ValueText(cfg, low, 8), kColControl);
      return 1;
    case kItemAddress8Write:
      field("Wr(8b): ", ValueText(cfg, low, 8), kColControl);
      return 1;
    case kItemRead:
      text = "Rd";
      colour = ColourIndex(cfg, kColRead);
      return 1;
    case kItemWrite:
      text = "Wr";
      colour = ColourIndex(cfg, kColWrite);
      return 1;
    case kItemAck:
      text = "A";
      colour = ColourIndex(cfg, kColAck);
      return 1;
    case kItemNack:
      text = "N";
      colour = ColourIndex(cfg, kColNack);
      return 1;
    case kItemWordAddress:
      field("Word Address: ", ValueText(cfg, low, 8), kColAddress);
      return 1;
    case kItemHighAddress:
      // A width the settings cannot hold shows the whole byte.
      field("Address(Hi): ", ValueText(cfg, low & (width < 8 ? kHighMask[width] : 0xFF), 8), kColAddress);
      return 1;
    case kItemLowAddress:
      field("Address(Lo): ", ValueText(cfg, low & (width < 8 ? kLowMask[width] : 0xFF), 8), kColAddress);
      return 1;
    case kItemDeviceId:
      field("Device ID: ", ValueText(cfg, low, 8), kColDeviceId);
      return 1;
    case kItemData:
      field("Data: ", ValueText(cfg, low, 8), kColData);
      return 1;
    case kItemStop:
    case kItemStopAlt:
      text = "P";
      colour = ColourIndex(cfg, kColStop);
      return 1;
    case kItemIncomplete:
      text = shortText ? "U" : "Unknown";
      colour = 14;
      return 1;
    case kItemIdle:
      textWritten = false;
      colour = -1;
      return 0;
    default:
      textWritten = false;
      colour = 0;
      return 1;
  }
}

}  // namespace i2ceeprom
