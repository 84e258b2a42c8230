#include "eSPITables.h"

namespace espi {
namespace {

// In search order: configuration, peripheral, virtual wire, OOB, flash; the
// segment an opcode is found in is its category.
const eSPIOpcode kOpcodes[] = {
    {0x25, "GET_STATUS", 0, -1, kNextCrc, false, kRespAppended, kCatConfig, 14},
    {0x22, "SET_CONFIGURATION", 4, -1, kNextAddress16, true, kRespStatusOnly, kCatConfig, 15},
    {0x21, "GET_CONFIGURATION", 4, -1, kNextAddress16, false, kRespData, kCatConfig, 16},
    {0xFF, "RESET", 0, -1, kNextReset, false, kRespStatusOnly, kCatConfig, -1},
    {0x00, "PUT_PC", 0, 0, kNextHeader, false, kRespStatusOnly, kCatPeripheral, 0},
    {0x02, "PUT_NP", 0, 1, kNextHeader, false, kRespStatusOnly, kCatPeripheral, 2},
    {0x01, "GET_PC", 0, 4, kNextCrc, false, kRespHeader, kCatPeripheral, 1},
    {0x03, "GET_NP", 0, 5, kNextCrc, false, kRespHeader, kCatPeripheral, 3},
    // The reserved length code of the short opcodes carries four bytes
    // here, the largest length the others have.
    {0x40, "PUT_IORD_SHORT", 1, 1, kNextAddress16, false, kRespData, kCatPeripheral, 5},
    {0x41, "PUT_IORD_SHORT", 2, 1, kNextAddress16, false, kRespData, kCatPeripheral, 5},
    {0x43, "PUT_IORD_SHORT", 4, 1, kNextAddress16, false, kRespData, kCatPeripheral, 5},
    {0x42, "PUT_IORD_SHORT(reserved)", 4, 1, kNextAddress16, false, kRespData, kCatPeripheral, 5},
    {0x44, "PUT_IOWR_SHORT", 1, 1, kNextAddress16, true, kRespStatusOnly, kCatPeripheral, 4},
    {0x45, "PUT_IOWR_SHORT", 2, 1, kNextAddress16, true, kRespStatusOnly, kCatPeripheral, 4},
    {0x47, "PUT_IOWR_SHORT", 4, 1, kNextAddress16, true, kRespStatusOnly, kCatPeripheral, 4},
    {0x46, "PUT_IOWR_SHORT(reserved)", 4, 1, kNextAddress16, true, kRespStatusOnly, kCatPeripheral, 4},
    {0x48, "PUT_MEMRD32_SHORT", 1, 1, kNextAddress32, false, kRespData, kCatPeripheral, 7},
    {0x49, "PUT_MEMRD32_SHORT", 2, 1, kNextAddress32, false, kRespData, kCatPeripheral, 7},
    {0x4B, "PUT_MEMRD32_SHORT", 4, 1, kNextAddress32, false, kRespData, kCatPeripheral, 7},
    {0x4A, "PUT_MEMRD32_SHORT(reserved)", 4, 1, kNextAddress32, false, kRespData, kCatPeripheral, 7},
    {0x4C, "PUT_MEMWR32_SHORT", 1, 0, kNextAddress32, true, kRespStatusOnly, kCatPeripheral, 6},
    {0x4D, "PUT_MEMWR32_SHORT", 2, 0, kNextAddress32, true, kRespStatusOnly, kCatPeripheral, 6},
    {0x4F, "PUT_MEMWR32_SHORT", 4, 0, kNextAddress32, true, kRespStatusOnly, kCatPeripheral, 6},
    {0x4E, "PUT_MEMWR32_SHORT(reserved)", 4, 0, kNextAddress32, true, kRespStatusOnly, kCatPeripheral, 6},
    {0x04, "PUT_VWIRE", 0, 2, kNextVWire, false, kRespStatusOnly, kCatVWire, 8},
    {0x05, "GET_VWIRE", 0, 6, kNextCrc, false, kRespVWire, kCatVWire, 9},
    {0x06, "PUT_OOB", 0, 3, kNextHeader, false, kRespStatusOnly, kCatOob, 10},
    {0x07, "GET_OOB", 0, 7, kNextCrc, false, kRespHeader, kCatOob, 11},
    {0x08, "PUT_FLASH_C", 0, 8, kNextHeader, false, kRespStatusOnly, kCatFlash, 12},
    {0x09, "GET_FLASH_NP", 0, 13, kNextCrc, false, kRespHeader, kCatFlash, 13},
    {0x0A, "PUT_FLASH_NP(SAF)", 0, 9, kNextHeader, false, kRespStatusOnly, kCatFlash, -1},
    {0x0B, "GET_FLASH_C(SAF)", 0, 12, kNextCrc, false, kRespHeader, kCatFlash, -1},
};

constexpr uint8_t P = kCatPeripheral, F = kCatFlash, O = kCatOob;

const eSPICycleType kCycles[] = {
    {0x21, "OOB (Tunneled SMBus) Message", O, 0, true, false, false, false, 17},
    {0x00, "Flash Read", F, 32, false, false, false, true, 18},
    {0x01, "Flash Write", F, 32, true, false, false, true, 19},
    {0x02, "Flash Erase", F, 32, false, false, false, true, 20},
    {0x00, "Memory Read 32", P, 32, false, false, false, true, 21},
    {0x02, "Memory Read 64", P, 64, false, false, false, true, 22},
    {0x01, "Memory Write 32", P, 32, true, false, false, false, 23},
    {0x03, "Memory Write 64", P, 64, true, false, false, false, 24},
    {0x10, "Message", P, 0, false, true, false, false, 25},
    {0x11, "Message with Data", P, 0, true, true, true, false, 26},
    {0x06, "Successful Completion Without Data", P | F, 0, false, false, false, false, 27},
    {0x09, "Successful Completion With Data (Middle Completion)", P, 0, true, false, false, false, 28},
    {0x0B, "Successful Completion With Data (First Completion)", P, 0, true, false, false, false, 29},
    {0x0D, "Successful Completion With Data (Last Completion)", P, 0, true, false, false, false, 30},
    {0x0F, "Successful Completion With Data (Only Completion)", P, 0, true, false, false, false, 31},
    {0x0C, "Unsuccessful Completion Without Data (Last Completion)", P | F, 0, false, false, false, false,
     32},
    {0x0E, "Unsuccessful Completion Without Data(Only Completion)", P | F, 0, false, false, false, false, 33},
    {0x03, "eSPI RPMC OP1 (1st device)", F, 0, true, false, false, false, -1},
    {0x23, "eSPI RPMC OP1 (2nd device)", F, 0, true, false, false, false, -1},
    {0x43, "eSPI RPMC OP1 (3rd device)", F, 0, true, false, false, false, -1},
    {0x63, "eSPI RPMC OP1 (4th device)", F, 0, true, false, false, false, -1},
    {0x04, "eSPI RPMC OP2 (1st device)", F, 0, false, false, false, false, -1},
    {0x24, "eSPI RPMC OP2 (2nd device)", F, 0, false, false, false, false, -1},
    {0x44, "eSPI RPMC OP2 (3rd device)", F, 0, false, false, false, false, -1},
    {0x64, "eSPI RPMC OP2 (4th device)", F, 0, false, false, false, false, -1},
    {0x09, "Successful Completion With Data (Middle Completion)", F, 0, true, false, false, false, -1},
    {0x0B, "Successful Completion With Data (First Completion)", F, 0, true, false, false, false, -1},
    {0x0D, "Successful Completion With Data (Last Completion)", F, 0, true, false, false, false, -1},
    {0x0F, "Successful Completion With Data (Only Completion)", F, 0, true, false, false, false, -1},
};

const char* const kSelections[kSelectionCount] = {"PUT_PC",
                                                  "GET_PC",
                                                  "PUT_NP",
                                                  "GET_NP",
                                                  "PUT_IOWR_SHORT",
                                                  "PUT_IORD_SHORT",
                                                  "PUT_MEMWR_SHORT",
                                                  "PUT_MEMRD_SHORT",
                                                  "PUT_VWIRE",
                                                  "GET_VWIRE",
                                                  "PUT_OOB",
                                                  "GET_OOB",
                                                  "PUT_FLASH",
                                                  "GET_FLASH",
                                                  "GET_STATUS",
                                                  "SET_CONFIGURE",
                                                  "GET_CONFIGURE",
                                                  "OOB MSG",
                                                  "Flash Read",
                                                  "Flash Write",
                                                  "Flash Erase",
                                                  "Memory Read 32",
                                                  "Memory Read 64",
                                                  "Memory Write 32",
                                                  "Memory Write 64",
                                                  "Message",
                                                  "Message + Data",
                                                  "SC Without Data",
                                                  "SC With Data(MC)",
                                                  "SC With Data(FC)",
                                                  "SC With Data(LC)",
                                                  "SC With Data(OC)",
                                                  "UC Without Data(LC)",
                                                  "UC Without Data(OC)"};

const char* const kStatusBits[16] = {"PC_FREE",       "NP_FREE",        "VWIRE_FREE",  "OOB_FREE",
                                     "PC_AVAIL",      "NP_AVAIL",       "VWIRE_AVAIL", "OOB_AVAIL",
                                     "FLASH_C_FREE",  "FLASH_NP_FREE",  nullptr,       nullptr,
                                     "FLASH_C_AVAIL", "FLASH_NP_AVAIL", nullptr,       nullptr};

}  // namespace

const eSPIOpcode* FindOpcode(uint8_t code) {
  for (const eSPIOpcode& op : kOpcodes)
    if (op.code == code) return &op;
  return nullptr;
}

const eSPICycleType* FindCycleType(uint8_t code, int32_t category) {
  for (const eSPICycleType& cycle : kCycles)
    if (cycle.code == code && (cycle.channels & category) != 0) return &cycle;
  return nullptr;
}

ResponseCode ClassifyResponse(uint8_t byte) {
  if ((byte & 0x0F) == 0x08) return kRespAccept;
  if ((byte & 0x0F) == 0x01) return kRespDefer;
  if ((byte & 0x0F) == 0x02) return kRespNonFatal;
  if ((byte & 0x0F) == 0x03) return kRespFatal;
  if ((byte & 0xCF) == 0x0F) return kRespWaitState;
  if (byte == 0xFF) return kRespNoResponse;
  return kRespInvalid;
}

const char* ResponseName(ResponseCode code) {
  static const char* const names[] = {"ACCEPT",      "DEFER", "NON_FATAL_ERROR", "FATAL_ERROR", "WAIT_STATE",
                                      "NO_RESPONSE", nullptr};
  return names[code];
}

const char* AppendText(uint8_t response) {
  static const char* const texts[4] = {"No append.", "A Peripheral (channel 0) completion is appended",
                                       "A Virtual Wire (channel 1) packet is appended",
                                       "A Flash Access (channel 3) completion is appended."};
  return texts[response >> 6];
}

int32_t AppendCategory(uint8_t response) {
  static const int32_t categories[4] = {0, kCatPeripheral, kCatVWire, kCatFlash};
  return categories[response >> 6];
}

const char* StatusBitName(int bit) { return bit >= 0 && bit < 16 ? kStatusBits[bit] : nullptr; }

const char* SelectionText(int index) {
  return index >= 0 && index < kSelectionCount ? kSelections[index] : "";
}

bool SelectionMatchesOpcode(int selection, const eSPIOpcode* opcode) {
  return opcode && opcode->selection >= 0 && opcode->selection == selection;
}

bool SelectionMatchesCycle(int selection, const eSPICycleType* cycle) {
  return cycle && cycle->selection >= 0 && cycle->selection == selection;
}

}  // namespace espi
