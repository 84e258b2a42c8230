#include "ThreeWireItemText.h"

#include "HoltekCommandTables.h"
#include "ThreeWireSettings.h"
#include "ValueText.h"

namespace wire3 {

std::string ValueText(const _PLUGINCFG* cfg, uint32_t value, int bits) {
  char text[64];
  const int radix = cfg->displayFormat == 4 ? 0 : cfg->displayFormat;
  FormatValueText(cfg->flags, value, radix, bits, text, sizeof text, AsciiNames());
  return text;
}

const char* OperationName(uint32_t word, bool eeprom) {
  if (word & kOpRead) return "(READ)";
  if (word & kOpWrite) return "(WRITE)";
  if (!eeprom && (word & kOpReadModifyWrite)) return "(READ-MODIFY-WRITE)";
  if (word & kOpCommand) return eeprom ? "(ERASE)" : "(COMMAND)";
  return nullptr;
}

const char* ExtendedName(uint32_t word) {
  static const char* const kNames[4] = {"EWEN", "EWDS", "ERAL", "WRAL"};
  for (int k = 0; k < 4; ++k)
    if (word & (1u << k)) return kNames[k];
  return "";
}

namespace {

struct OperationLabel {
  uint32_t flag;
  const char* full;
  const char* brief;
};

std::string OperationPrefix(uint32_t word, bool eeprom, bool shortText) {
  static const OperationLabel kLabels[] = {
      {kOpRead, "OPER.(READ): ", "RD: "},
      {kOpWrite, "OPER.(WRITE): ", "WR: "},
      {kOpReadModifyWrite, "OPER.(READ-MODIFY-WRITE): ", "RD-MDFY-WR: "},
      {kOpCommand, "OPER.(COMMAND): ", "CMD: "},
  };
  for (const OperationLabel& label : kLabels) {
    if (!(word & label.flag)) continue;
    if (eeprom && label.flag == kOpReadModifyWrite) continue;
    if (eeprom && label.flag == kOpCommand) return shortText ? "ERS: " : "OPER.(ERASE): ";
    return shortText ? label.brief : label.full;
  }
  return std::string();
}

}  // namespace

int ItemText(const _PLUGINCFG* cfg, uint32_t v, std::string& text, bool& written, int& colour) {
  const bool shortText = (cfg->flags & kFlagShortText) != 0;
  const bool eeprom = EepromMode(cfg) && !LcdMode(cfg);
  written = true;
  if (v & kBitUnfinished) {
    text = shortText ? "UNKN" : "UNKNOWN";
    colour = 15;
    return 1;
  }
  if (v & kBitIdle) {
    text = "IDLE";
    colour = 15;
    return 0;
  }
  if (eeprom) {
    const EepromChip& chip = EepromChipOf(cfg);
    if (v & kBitStart) {
      text = "START";
      colour = ColourIndex(cfg, kColStart);
    } else if (v & kBitOperation) {
      text = OperationPrefix(v, true, shortText) + ValueText(cfg, v & 3, 2);
      colour = ColourIndex(cfg, kColOperation);
    } else if (v & kBitExtended) {
      text = ExtendedName(v);
      colour = ColourIndex(cfg, kColOperation);
    } else if (v & kBitAddress) {
      text = (shortText ? "A: " : "ADDR: ") + ValueText(cfg, v & 0xFDFFFFFFu, chip.addressBits);
      colour = ColourIndex(cfg, kColAddress);
    } else if (v & kBitData) {
      text = (shortText ? "D: " : "DATA: ") + ValueText(cfg, v & 0xF7FFFFFFu, chip.dataBits);
      colour = ColourIndex(cfg, kColData);
    } else {
      written = false;
      colour = 0;
    }
    return 1;
  }
  if (v & kBitOperation) {
    text = OperationPrefix(v, false, shortText) + ValueText(cfg, v & 7, 3);
    colour = ColourIndex(cfg, kColOperation);
  } else if (v & kBitAddress) {
    text = (shortText ? "A: " : "ADDR: ") + ValueText(cfg, v & 0x7F, 7);
    colour = ColourIndex(cfg, kColAddress);
  } else if (v & kBitCommand) {
    text = "CMD.: " + ValueText(cfg, v & 0x1FF, 9) + holtek::CommandName(v, LcdMode(cfg), LcdChip(cfg));
    colour = ColourIndex(cfg, kColCommand);
  } else if (v & kBitData) {
    text = (shortText ? "D: " : "DATA: ") + ValueText(cfg, v & 0xF, 4);
    colour = ColourIndex(cfg, kColData);
  } else {
    written = false;
    colour = 0;
  }
  return 1;
}

}  // namespace wire3
