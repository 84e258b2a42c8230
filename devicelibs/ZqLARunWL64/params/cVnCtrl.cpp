#include "params/cVnCtrl.h"

#include "params/CommandHeader.h"
#include "params/VnParamBlock.h"

namespace zqparams {

uint8_t cVnCtrl::MemoryDepthCount(uint32_t memoryFigure) {
  uint8_t count = 0;
  if (memoryFigure == 0) return 0;
  for (uint64_t figure = memoryFigure; figure < 1024; figure *= 2) ++count;
  return count;
}

bool cVnCtrl::FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) {
  const bool whole = type == 0 || type == 1;
  ByteView target = Target(block, length, whole ? VnParamBlock::kSize : CommandHeader::kEnd);
  if (target.Data() == nullptr) return false;
  const int32_t fan = FanControl();
  if (type == 0) {
    WriteNoDivider(target);
    target.SetU32Bits(VnBlock::kFanWord, 0xFFFFu, 0xA93u | (static_cast<uint32_t>(fan & 0xF) << 12));
    target.SetU8(CommandHeader::kModeFlags,
                 static_cast<uint8_t>(target.U8(CommandHeader::kModeFlags) | 0x13));
    target.SetU32(VnBlock::kPassCount, target.U32(VnBlock::kPassCount) | 0x00FFFFFFu);
    target.SetBit(CommandHeader::kOptionFlags, 0, true);
    WriteOptionBits(target);
  } else if (type == 1) {
    CopyEncoderBlock(target);
    target.SetU32Bits(VnBlock::kFanWord, 0xF000u, static_cast<uint32_t>(fan & 0xF) << 12);
    WriteAuxWords(target);
    const uint8_t depth = MemoryDepthCount(Holder() != nullptr ? Holder()->ModelMemory() : 0);
    target.SetU8Bits(VnBlock::kDdrField, 0x1F, depth);
    const uint32_t depthWord = target.U32(VnBlock::kMemoryDepthWord);
    target.SetU32(VnBlock::kMemoryDepthWord,
                  ((depthWord & 0xE0000000u) | (static_cast<uint32_t>(depth & 0x1F) << 24)) | 1u);
    WriteOptionBits(target);
  } else if (type == 3) {
    target.SetU16(CommandHeader::kFlagWord, ControlFlagWord());
  }
  WriteHeader(target, type, CommandHeader::kBlockMagic);
  return true;
}

}  // namespace zqparams
