#include "params/cXWTParam.h"

#include "params/GlitchFilterTable.h"

namespace zqparams {

void cXWTParam::SetThresholdCode(int port, int value) {
  block_.SetU8(port == 0 ? XwtBlock::kLaThreshold : XwtBlock::kI2cThreshold, static_cast<uint8_t>(value));
}

// The I2C threshold needs the external pin routed to the I2C comparator.
void cXWTParam::SetI2CThresholdCode(int value) {
  EnableExtPin(1);
  SetThresholdCode(1, value);
}

void cXWTParam::SetChMask(uint32_t mask) {
  block_.SetU16(XwtBlock::kChannelMask, static_cast<uint16_t>(mask));
}

void cXWTParam::SelectExtPin(int sel) {
  block_.SetU8Bits(CommandHeader::kOptionFlags, 0xC0, static_cast<uint8_t>(sel << 6));
}

void cXWTParam::SetPassCnt(uint32_t n) { block_.SetU32(XwtBlock::kPassCount, n - 1); }

// Bits 2 and 3 of the mode go to bits 1 and 2 of the option byte.
void cXWTParam::SetStateModeBits(int mode) {
  WriteStateModeBits(mode);
  block_.SetU8Bits(CommandHeader::kOptionFlags, 0x06, static_cast<uint8_t>(((mode >> 2) & 0x3) << 1));
}

// The XWT table starts one nibble late: channel c uses nibble c + 1. The
// last channel's nibble would be the threshold code after the table and is
// not written.
void cXWTParam::SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) {
  WriteGlitchFilterTable(block_, XwtBlock::kGlitchTable, XwtBlock::kGlitchTableSize, kGlitchChannels, 1,
                         maskBytes, byteCount, value);
}

void cXWTParam::SelectI2CPort(int on) { block_.SetBit(CommandHeader::kOptionFlags, 4, on != 0); }

}  // namespace zqparams
