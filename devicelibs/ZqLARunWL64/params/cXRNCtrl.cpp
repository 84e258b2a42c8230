#include "params/cXRNCtrl.h"

#include <cmath>
#include <cstring>

#include "params/CommandHeader.h"
#include "params/XrnParamBlock.h"
#include "params/XrnThresholdBlock.h"

namespace zqparams {

namespace {

// Register writes to the two threshold DACs: words 2 and 3 carry the code,
// split into nibbles, in their value bytes.
constexpr uint32_t kDacTemplate[2][4] = {
    {0x80000518u, 0x8000010Fu, 0x80000128u, 0x80000380u},
    {0x81000518u, 0x8100010Fu, 0x81000128u, 0x81000380u},
};

constexpr int kRawThreshold = 100000;

}  // namespace

bool cXRNCtrl::HasClockFlag(uint32_t modelCode) {
  return (modelCode >= 225 && modelCode <= 227) || (modelCode >= 275 && modelCode <= 278);
}

bool cXRNCtrl::HasPortFlag(uint32_t modelCode) {
  return modelCode != 200 && modelCode != 201 && modelCode != 203;
}

// The DAC sits behind an inverting stage: 4.8 V at code 0, -1.66 V per volt
// of code range, 12.890625 mV per step. A DAC of polarity 0 works on the
// voltage mirrored at 4.096 V.
uint8_t cXRNCtrl::DacCode(int32_t mV, int32_t polarity) {
  if (mV > kRawThreshold) return static_cast<uint8_t>(mV + 96);
  double volts = mV / 1000.0;
  if (polarity == 0) volts = 4.096 - volts;
  const double code = std::trunc((volts - 4.8) / -1.66 / 0.012890625);
  return static_cast<uint8_t>(static_cast<int64_t>(code));
}

bool cXRNCtrl::FillThresholdBlock(uint8_t* block, int32_t length) {
  cParamBase* encoder = Encoder();
  if (encoder == nullptr || encoder->GetThresholdBlock() == nullptr || block == nullptr ||
      length < static_cast<int32_t>(XrnThresholdBlock::kSize)) {
    return false;
  }
  ByteView thresholds(encoder->GetThresholdBlock(), XrnThresholdBlock::kSize);
  for (int entry = 0; entry < 2; ++entry) {
    for (int word = 0; word < 4; ++word)
      thresholds.SetU32(XrnThreshold::WordOffset(entry, word), kDacTemplate[entry][word]);
    const uint8_t code = DacCode(encoder->GetThreshold(entry), encoder->GetThresholdPolarity(entry));
    const std::size_t high = XrnThreshold::WordOffset(entry, 2);
    const std::size_t low = XrnThreshold::WordOffset(entry, 3);
    thresholds.SetU8(high, static_cast<uint8_t>((thresholds.U8(high) & 0xF0) | (code >> 4)));
    thresholds.SetU8(low, static_cast<uint8_t>((thresholds.U8(low) & 0x0F) | (code << 4)));
  }
  std::memcpy(block, thresholds.Data(), XrnThresholdBlock::kSize);
  ByteView target(block, static_cast<std::size_t>(length));
  target.SetU16(CommandHeader::kFlagWord, 0x00FC);
  WriteHeader(target, 6, CommandHeader::kBlockMagic);
  return true;
}

bool cXRNCtrl::FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) {
  if (type == 6) return FillThresholdBlock(block, length);
  const bool whole = type == 0 || type == 1;
  ByteView target = Target(block, length, whole ? XrnParamBlock::kSize : CommandHeader::kEnd);
  if (target.Data() == nullptr) return false;
  cParamBase* encoder = Encoder();
  const bool clockFlag = HasClockFlag(ModelCode());
  const bool portFlag = HasPortFlag(ModelCode());
  const uint16_t probeBits =
      static_cast<uint16_t>((encoder != nullptr ? encoder->GetProbeMask() & 0xF : 0) << 12);
  if (type == 0) {
    WriteNoDivider(target);
    target.SetU32(XrnBlock::kPassCount, (target.U32(XrnBlock::kPassCount) & ~0x01000000u) | 0x00FFFFFFu |
                                            (clockFlag ? 0x01000000u : 0u));
    target.SetBit(XrnBlock::kGtxBits, 4, portFlag);
    target.SetBit(CommandHeader::kOptionFlags, 0, true);
    WriteOptionBits(target);
    target.SetU8(CommandHeader::kModeFlags,
                 static_cast<uint8_t>(target.U8(CommandHeader::kModeFlags) | 0x13));
    target.SetU16(XrnBlock::kProbeWord, static_cast<uint16_t>(0x0A93 | probeBits));
  } else if (type == 1) {
    CopyEncoderBlock(target);
    WriteAuxWords(target);
    target.SetU32Bit(XrnBlock::kPassCount, 24, clockFlag);
    if (block != nullptr) target.SetU16Bits(XrnBlock::kProbeWord, 0xF000, probeBits);
    target.SetBit(XrnBlock::kGtxBits, 4, portFlag);
    target.SetU32(XrnBlock::kSettingsMarker, 1);
    WriteOptionBits(target);
  } else if (type == 3) {
    target.SetU16(CommandHeader::kFlagWord, ControlFlagWord());
  }
  WriteHeader(target, type, CommandHeader::kBlockMagic);
  return true;
}

}  // namespace zqparams
