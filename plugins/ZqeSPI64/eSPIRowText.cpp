#include "eSPIRowText.h"

#include "ValueText.h"
#include "eSPISettings.h"
#include "eSPITables.h"

namespace espi {

RowLabel RowText(const _PLUGINCFG* cfg, uint32_t header, uint32_t value) {
  auto format = [&](uint32_t v, int bits) {
    char text[64];
    FormatValueText(uint32_t(cfg->flags), v, cfg->displayFormat, bits, text, sizeof text, AsciiNames());
    return std::string(text);
  };
  const bool bare = (cfg->flags & PLUGIN_FLAG_LABEL_IN_ROW) != 0;
  auto labelled = [&](const char* name, uint32_t v, int bits, bool canBeBare) {
    const std::string text = format(v, bits);
    return canBeBare && bare ? text : std::string(name) + " (" + text + ")";
  };
  RowLabel label;
  const int kind = int(header & 0xFF);
  const int32_t category = int32_t((header >> 16) & 0xFE);
  switch (kind) {
    case kRowOpcode: {
      const eSPIOpcode* op = FindOpcode(uint8_t(value));
      label.text =
          op ? std::string(op->name) + "(" + format(value, 8) + ")" : labelled("OPCode", value, 8, false);
      label.colour = ColourIndex(cfg, kColOpCode);
      break;
    }
    case kRowCycleType:
    case kRowResponseCycleType: {
      const eSPICycleType* cycle = FindCycleType(uint8_t(value), category);
      label.text = cycle ? std::string(cycle->name) + "(" + format(value, 8) + ")"
                         : labelled("CycType", value, 8, false);
      label.colour = ColourIndex(cfg, kColCycleType);
      break;
    }
    case kRowAddress:
      label.text = labelled("ADDR", value, 8, true);
      label.colour = ColourIndex(cfg, kColAddress);
      break;
    case kRowAddress32:
      label.text = labelled("ADDR32", value, 8, true);
      label.colour = ColourIndex(cfg, kColAddress);
      break;
    case kRowData:
    case kRowResponseData:
    case kRowVWireData:
    case kRowResponseVWireData:
      label.text = labelled("Data", value, 8, true);
      label.colour = ColourIndex(cfg, kColData);
      break;
    case kRowCrc:
    case kRowResponseCrc:
      label.text = labelled("CRC", value, 8, false);
      label.colour = 11;
      break;
    case kRowTurnAround:
      label.text = labelled("TURN", value, 8, false);
      label.colour = 15;
      break;
    case kRowResponse:
      label.text = labelled("RESP", value, 8, false);
      label.colour = ColourIndex(cfg, kColResponse);
      break;
    case kRowStatus:
      label.text = labelled("STS", value, 8, false);
      label.colour = ColourIndex(cfg, kColStatus);
      break;
    case kRowIdle:
      label.idle = (header & (1u << 16)) == 0;
      label.text = label.idle ? "IDLE" : "Alert";
      label.colour = 15;
      break;
    case kRowReserved:
      label.text = labelled("Reserved", value, 8, false);
      label.colour = 14;
      break;
    case kRowVWireIndex:
    case kRowResponseVWireIndex:
      label.text = labelled("Index", value, 8, false);
      label.colour = ColourIndex(cfg, kColData);
      break;
    case kRowMessageCode:
      label.text = labelled("Msg Code", value, 8, false);
      label.colour = ColourIndex(cfg, kColCycleType);
      break;
    case kRowMessageByte:
      label.text = labelled("Msg Byte", value, 8, false);
      label.colour = ColourIndex(cfg, kColAddress);
      break;
    case kRowTag:
    case kRowResponseTag:
      label.text = labelled("Tag", value & 0xF, 4, false);
      label.colour = ColourIndex(cfg, kColTag);
      break;
    case kRowLength:
    case kRowResponseLength:
      label.text = labelled("Length", value, 8, true);
      label.colour = ColourIndex(cfg, kColLength);
      break;
    case kRowCrcMismatch:
    case kRowResponseCrcMismatch:
      label.text = "CRC (" + format((value >> 8) & 0xFF, 8) + "/" + format(value & 0xFF, 8) + ")";
      label.colour = 14;
      break;
    case kRowReset:
      label.text = "RESET";
      label.colour = 15;
      break;
    default:
      label.text = format(value, 8);
      label.colour = 15;
      break;
  }
  return label;
}

}  // namespace espi
