#include "params/cXWTCtrl.h"

#include "params/CommandHeader.h"
#include "params/XwtParamBlock.h"

namespace zqparams {

bool cXWTCtrl::FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) {
  const bool whole = type == 0 || type == 1;
  ByteView target = Target(block, length, whole ? XwtParamBlock::kSize : CommandHeader::kEnd);
  if (target.Data() == nullptr) return false;
  if (type == 0) {
    WriteNoDivider(target);
    target.SetBit(CommandHeader::kOptionFlags, 0, true);
    target.SetU8(CommandHeader::kModeFlags,
                 static_cast<uint8_t>(target.U8(CommandHeader::kModeFlags) | 0x13));
    target.SetU16(XwtBlock::kLaThreshold, 0x8C9E);  // LA and I2C threshold codes of the template
    target.SetU16(XwtBlock::kChannelMask, 0xFFFF);
    target.SetU32(XwtBlock::kPassCount, 0xFFFFFFFFu);
    target.SetBit(CommandHeader::kOptionFlags, CommandHeader::kOptionBit, OptionByte() != 0);
  } else if (type == 1) {
    CopyEncoderBlock(target);
    WriteAuxWords(target);
    target.SetBit(CommandHeader::kOptionFlags, CommandHeader::kOptionBit, OptionByte() != 0);
  }
  WriteHeader(target, type, type == 14 ? CommandHeader::kXwtType14Magic : CommandHeader::kBlockMagic);
  return true;
}

// The time-out is counted in samples: milliseconds over the sample period in
// nanoseconds. Without a usable rate (none yet, or faster than 1 GHz) there
// is no period to count in, and the count stays as it was.
bool cXWTCtrl::SetTimeOutValue(uint32_t ms, int64_t rateHz) {
  if (ms == 0) {
    timeoutCount_ = kDefaultTimeoutCount;
    return true;
  }
  if (rateHz <= 0 || rateHz > 1000000000) return false;
  const uint32_t periodNs = static_cast<uint32_t>(1000000000 / rateHz);
  timeoutCount_ = static_cast<uint32_t>(ms * 1000000u) / periodNs;
  return true;
}

// Slow captures read in small blocks so that data shows up soon.
bool cXWTCtrl::SetBlockSize(uint32_t kib, int64_t rateHz) {
  if (kib != 0) {
    blockSize_ = static_cast<int32_t>(kib * 1024u);
  } else {
    blockSize_ = rateHz < 10000 ? 1024 : 51200;
  }
  return true;
}

}  // namespace zqparams
