#include "trigger/dpaux/DpAuxTables.h"

#include <cstring>

#include "DpcdRegisterMap.h"

const DpAuxRequestCommand DpAuxRequestCommands[kDpAuxRequestCommandCount] = {
    {"Any CMD", 0xFF00},
    {"I2C Write", 0xFF00},
    {"I2C Read", 0xFF10},
    {"Write_Status_Update_Request", 0xFF20},
    {"MOT I2C Write", 0xFF40},
    {"MOT I2C Read", 0xFF50},
    {"MOT Write_Status_Update_Request", 0xFF60},
    {"Native Write", 0xFF80},
    {"Native Read", 0xFF90},
};

const DpAuxReplyKind DpAuxReplyKinds[kDpAuxReplyKindCount] = {
    {"AUX ACK", 0x00, 0}, {"AUX NACK", 0x10, 0}, {"AUX DEFER", 0x20, 0}, {"RESERVED", 0x30, 0},
    {"I2C ACK", 0x00, 1}, {"I2C NACK", 0x40, 1}, {"I2C DEFER", 0x80, 1}, {"RESERVED", 0xC0, 1},
};

const DpAuxVersion DpAuxVersionTable[kDpAuxVersionCount] = {
    {"All versions", 0, 0},
    {"DP 1.0", 0x1, 0},
    {"DP 1.1a", 0x2, 0},
    {"DP 1.2", 0x4, 0},
    {"DP 1.2a", 0x8, 0},
    {"DP 1.3", 0x10, 0},
    {"DP 1.4", 0x20, 0},
    {"DP 1.4a", 0x40, 0},
    {"DP 2.0", 0x80, 0},
    {"DP 2.1", 0x100, 0},
    {"DP 2.1a", 0x200, 0},
    {"eDP 1.2", 0x1ull << 32, 0x4},
    {"eDP 1.3", 0x2ull << 32, 0x4},
    {"eDP 1.4", 0x4ull << 32, 0x10},
    {"eDP 1.4a", 0x8ull << 32, 0x10},
    {"eDP 1.4b", 0x10ull << 32, 0x10},
    {"eDP 1.5", 0x20ull << 32, 0x80},
    {"eDP 1.5a", 0x40ull << 32, 0x100},
};

int AddressVersionMatch(const DpcdRegister& entry, const DpAuxVersion& version, uint32_t accessBit) {
  const uint32_t e = uint32_t(version.mask >> 32) & 0x7F;
  const uint32_t d = e != 0 ? version.baseDp : uint32_t(version.mask) & 0x3FF;
  int found = -1;
  for (int i = 0; i < entry.variantCount; ++i) {
    const DpcdRegisterVariant& v = entry.variants[i];
    if (!(v.codingMask & accessBit)) continue;
    const bool match =
        e != 0 && v.edpVersionMask != 0 ? (e & v.edpVersionMask) != 0 : (d & v.dpVersionMask) != 0;
    if (match) found = i;
  }
  if (found < 0 || std::strcmp(entry.variants[found].name, "RESERVED") == 0) return -1;
  const uint32_t a = entry.address;
  if (e == 4 &&
      ((a >= 0x2200 && a <= 0x22FF) || (a >= 0x3000 && a <= 0x30FF) || (a >= 0xF0000 && a <= 0xF02FF)))
    return -1;
  if (a >= 0x2200 && a <= 0x220F && (d & 0x3F0) == 0) return -1;
  return found;
}
