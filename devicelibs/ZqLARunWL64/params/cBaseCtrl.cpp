#include "params/cBaseCtrl.h"

#include <cstring>

#include "params/CommandHeader.h"

namespace zqparams {

ByteView cBaseCtrl::Target(uint8_t* block, int32_t length, std::size_t needed) const {
  if (block == nullptr) {
    cParamBase* encoder = Encoder();
    if (encoder == nullptr || static_cast<std::size_t>(encoder->GetBlockSize()) < needed) return {nullptr, 0};
    return {encoder->GetBlock(), static_cast<std::size_t>(encoder->GetBlockSize())};
  }
  if (length < 0 || static_cast<std::size_t>(length) < needed) return {nullptr, 0};
  return {block, static_cast<std::size_t>(length)};
}

void cBaseCtrl::CopyEncoderBlock(ByteView& target) const {
  cParamBase* encoder = Encoder();
  if (encoder == nullptr || target.Data() == encoder->GetBlock()) return;
  std::memcpy(target.Data(), encoder->GetBlock(), static_cast<std::size_t>(encoder->GetBlockSize()));
}

void cBaseCtrl::WriteHeader(ByteView& target, uint8_t type, uint32_t magic) {
  target.SetU32(CommandHeader::kMagic, magic);
  target.SetU8(CommandHeader::kType, type);
}

void cBaseCtrl::WriteAuxWords(ByteView& target) const {
  cParamBase* encoder = Encoder();
  if (encoder == nullptr) return;
  for (int i = 0; i < 2; ++i) {
    target.SetU32(CommandHeader::kAuxA + 4 * static_cast<std::size_t>(i), encoder->GetAuxA(i));
    target.SetU32(CommandHeader::kAuxB + 4 * static_cast<std::size_t>(i), encoder->GetAuxB(i));
  }
}

void cBaseCtrl::WriteNoDivider(ByteView& target) {
  target.SetU32(CommandHeader::kDividerLow, 0xFFFFFFFFu);
  target.SetU16(CommandHeader::kDividerHigh, 0xFFFF);
}

void cBaseCtrl::WriteOptionBits(ByteView& target) const {
  target.SetBit(CommandHeader::kOptionFlags, CommandHeader::kAutoRefBit, autoRefFlag_ != 0);
  target.SetBit(CommandHeader::kOptionFlags, CommandHeader::kOptionBit, optionByte_ != 0);
}

}  // namespace zqparams
