#pragma once
// The vocabularies of the DP AUX trigger: request commands and reply kinds
// by their list entry, the DisplayPort and eDP versions that filter the
// DPCD address list, and the filter itself.
#include <cstdint>

struct DpcdRegister;

struct DpAuxRequestCommand {
  const char* name;
  uint16_t code;  // 0xFF00 | the code byte (pattern byte 0 without address bits)
};
struct DpAuxReplyKind {
  const char* name;
  uint8_t code;
  uint8_t i2cReply;
};
struct DpAuxVersion {
  const char* name;
  uint64_t mask;    // DP versions in bits 0-9, eDP versions in bits 32-38
  uint32_t baseDp;  // for an eDP version: the DP version its registers build on
};

constexpr int kDpAuxRequestCommandCount = 9;
constexpr int kDpAuxReplyKindCount = 8;
constexpr int kDpAuxVersionCount = 18;
constexpr int kDpAuxAnyCommand = 0;
constexpr int kDpAuxNativeWrite = 7;
constexpr int kDpAuxNativeRead = 8;

extern const DpAuxRequestCommand DpAuxRequestCommands[kDpAuxRequestCommandCount];
extern const DpAuxReplyKind DpAuxReplyKinds[kDpAuxReplyKindCount];
extern const DpAuxVersion DpAuxVersionTable[kDpAuxVersionCount];

// The name variant of a register that a version lists for a coding (access
// bit 1: 8b/10b, 2: 128b/132b): the last matching one, or -1 when none
// matches, when it is "RESERVED", or when the version leaves the address
// out (eDP 1.4 has no 02200h-022FFh, 03000h-030FFh, F0000h-F02FFh; versions
// before DP 1.3 have no 02200h-0220Fh).
int AddressVersionMatch(const DpcdRegister& entry, const DpAuxVersion& version, uint32_t accessBit);
