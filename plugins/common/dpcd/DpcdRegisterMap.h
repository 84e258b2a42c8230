#pragma once
// The DPCD register map: one record per DisplayPort Configuration Data
// address (1485, rising, unique), each with the register's names for groups
// of DP versions, eDP versions and channel codings. The DP AUX trigger page
// builds its address list from it; the AUX decoders read it to name the
// registers of native transactions and add their bit fields through the
// field pointer. Constant data, no Qt, shared by the program and the
// plug-ins.
#include <cstddef>
#include <cstdint>

// Version and coding masks of a name variant or a field.
//   DP versions:  bit 0 DP 1.0, 1 DP 1.1a, 2 DP 1.2, 3 DP 1.2a, 4 DP 1.3,
//                 5 DP 1.4, 6 DP 1.4a, 7 DP 2.0, 8 DP 2.1, 9 DP 2.1a
//   eDP versions: bit 0 eDP 1.2, 1 eDP 1.3, 2 eDP 1.4, 3 eDP 1.4a,
//                 4 eDP 1.4b, 5 eDP 1.5, 6 eDP 1.5a (0: chosen by the DP mask)
//   codings:      bit 0 8b/10b, bit 1 128b/132b
constexpr uint32_t kDpcdAllDpVersions = 0x3FF;
constexpr uint32_t kDpcdCoding8b10b = 1;
constexpr uint32_t kDpcdCoding128b132b = 2;

// A register name valid for a set of versions; "RESERVED" marks versions in
// which the address is not defined.
struct DpcdRegisterVariant {
  uint32_t dpVersionMask;
  uint32_t edpVersionMask;
  uint32_t codingMask;
  uint8_t flag;  // 0 on the continuation bytes of a multi-byte register
  char name[131];
};
static_assert(sizeof(DpcdRegisterVariant) == 144, "a name variant is 144 bytes");
static_assert(offsetof(DpcdRegisterVariant, name) == 13, "the name starts at byte 13");

// One bit field of a register byte; a negative start byte ends a list.
struct DpcdField {
  uint32_t dpVersionMask;
  uint32_t edpVersionMask;
  uint32_t codingMask;
  int16_t startByte;
  int16_t endByte;
  int16_t highBit;
  int16_t lowBit;
  int32_t values[2];
  int32_t reserved0;
  uint32_t flags;
  int32_t reserved1;
  const char* name;
  const char (*valueNames)[256];
};
static_assert(sizeof(DpcdField) == 56, "a field record is 56 bytes");

struct DpcdRegister {
  uint32_t address;  // 20 bits
  int32_t variantCount;
  const DpcdRegisterVariant* variants;
  const DpcdField* fields;  // null until a decoder adds the register's fields
};
static_assert(sizeof(DpcdRegister) == 24, "a register record is 24 bytes");

constexpr int kDpcdRegisterCount = 1485;
// Rows of the I2C-over-AUX command table of the AUX decoders.
constexpr int kAuxCommandCount = 8;

extern const DpcdRegister DpcdRegisterMap[kDpcdRegisterCount];

// Fills out with the two table sizes {1485, 8}: the rows of DpcdRegisterMap,
// the loop bound of every walk of it, and the rows of the AUX command table.
int* DpAuxTableSizes(int out[2]);

// The first record of the address, or null.
const DpcdRegister* FindDpcdRegister(uint32_t address);
