#pragma once

#include <cstdint>

// The eSPI vocabulary the decoder and the report share: opcodes, cycle
// types, response codes, status bits, the row kinds and the command
// selections of the filters. Every table is static and searched linearly.
namespace espi {

// Row kinds (bits 0-7 of a row's header word).
enum RowKind : uint8_t {
  kRowOpcode = 0,
  kRowCycleType = 1,
  kRowAddress = 2,
  kRowAddress32 = 3,
  kRowData = 4,
  kRowCrc = 5,
  kRowTurnAround = 6,
  kRowResponse = 7,
  kRowResponseCycleType = 8,
  kRowResponseData = 9,
  kRowResponseCrc = 10,
  kRowStatus = 11,
  kRowIdle = 12,
  kRowReserved = 13,
  kRowVWireIndex = 14,
  kRowVWireData = 15,
  kRowResponseVWireIndex = 16,
  kRowResponseVWireData = 17,
  kRowMessageCode = 19,
  kRowMessageByte = 20,
  kRowTag = 21,
  kRowLength = 22,
  kRowResponseTag = 23,
  kRowResponseLength = 24,
  kRowCrcMismatch = 25,
  kRowResponseCrcMismatch = 26,
  kRowReset = 27
};

// Channel categories.
enum Category : int32_t {
  kCatConfig = 1,
  kCatPeripheral = 2,
  kCatVWire = 4,
  kCatOob = 8,
  kCatFlash = 16,
  kCatUnknown = 128
};

// What follows the opcode byte.
enum NextPhase : uint8_t { kNextCrc, kNextHeader, kNextAddress16, kNextAddress32, kNextVWire, kNextReset };

// What the response phase carries after an ACCEPT.
enum ResponseKind : uint8_t { kRespStatusOnly, kRespHeader, kRespData, kRespVWire, kRespAppended };

struct eSPIOpcode {
  uint8_t code;
  const char* name;
  uint8_t size;      // short data bytes (0 none)
  int8_t statusBit;  // -1 none
  NextPhase next;
  bool carriesData;  // short writes and SET_CONFIGURATION send data
  ResponseKind response;
  int32_t category;
  int8_t selection;  // the filters' command selection, -1 none
};

struct eSPICycleType {
  uint8_t code;
  const char* name;
  uint8_t channels;        // Category bits the row serves
  int addressBits;         // 0, 32 or 64
  bool data;               // Length bytes of data follow
  bool message;            // message code and message-specific bytes
  bool messageWithData;    // message kinds 19/20 instead of 2/4
  bool expectsCompletion;  // a read, write or erase of memory or flash
  int8_t selection;        // the filters' command selection, -1 none
};

enum ResponseCode {
  kRespAccept,
  kRespDefer,
  kRespNonFatal,
  kRespFatal,
  kRespWaitState,
  kRespNoResponse,
  kRespInvalid
};

// The opcode entry of a code and its category; null (category 128) when
// unknown.
const eSPIOpcode* FindOpcode(uint8_t code);
// The cycle type of a code among those of the category; null when none.
const eSPICycleType* FindCycleType(uint8_t code, int32_t category);
ResponseCode ClassifyResponse(uint8_t byte);
const char* ResponseName(ResponseCode code);
// The appended completion of an ACCEPT: its text and the category it sets
// (0 when nothing is appended).
const char* AppendText(uint8_t response);
int32_t AppendCategory(uint8_t response);
// The name of a status bit, null when it has none.
const char* StatusBitName(int bit);

// The 34 command selections of the filters.
constexpr int kSelectionCount = 34;
const char* SelectionText(int index);
// Whether an opcode or a cycle-type entry falls under a selection.
bool SelectionMatchesOpcode(int selection, const eSPIOpcode* opcode);
bool SelectionMatchesCycle(int selection, const eSPICycleType* cycle);

}  // namespace espi
