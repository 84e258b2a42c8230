#pragma once

#include <cstdint>

#include "params/CommandHeader.h"
#include "params/cParamBase.h"

namespace zqparams {

// The operations every family encoder shares, written once over the
// family's parameter block: all blocks start with the command header, whose
// auxiliary words, divider, mode byte and option byte mean the same thing in
// every family.
template <typename Block>
class cParamBlockCommon : public cParamBase {
 public:
  uint8_t* GetAuxWords() override { return block_.Data() + CommandHeader::kAuxA; }
  void EnableLAMode(int on) override { block_.SetBit(CommandHeader::kModeFlags, kLaModeOffBit, on == 0); }
  void EnablePureLAMode(int on) override {
    block_.SetBit(CommandHeader::kModeFlags, kPureLaModeBit, on != 0);
  }
  void EnableExtPin(int on) override { block_.SetBit(CommandHeader::kOptionFlags, kExtPinBit, on != 0); }
  void SetTrigIn(int on) override { block_.SetBit(CommandHeader::kModeFlags, kTrigInBit, on != 0); }
  void SetStateMode(int on) override { block_.SetBit(CommandHeader::kModeFlags, kStateModeOffBit, on == 0); }
  int GetBlockSize() override { return static_cast<int>(Block::kSize); }
  uint8_t* GetBlock() override { return block_.Data(); }
  uint32_t GetAuxB(int i) override { return IsAuxIndex(i) ? block_.U32(AuxB(i)) : 0; }
  uint32_t GetAuxA(int i) override { return IsAuxIndex(i) ? block_.U32(AuxA(i)) : 0; }
  void SetAuxB(int i, uint32_t value) override {
    if (IsAuxIndex(i)) block_.SetU32(AuxB(i), value);
  }
  void SetAuxA(int i, uint32_t value) override {
    if (IsAuxIndex(i)) block_.SetU32(AuxA(i), value);
  }

  Block& ParamBlock() { return block_; }
  const Block& ParamBlock() const { return block_; }

 protected:
  // Mode-flag bits (byte 46) and option-flag bits (byte 47).
  static constexpr int kStateModeOffBit = 0;
  static constexpr int kStateBit1 = 1;
  static constexpr int kStateBit0 = 2;
  static constexpr int kTrigInBit = 3;
  static constexpr int kLaModeOffBit = 4;
  static constexpr int kPureLaModeBit = 5;
  static constexpr int kExtPinBit = 0;

  // Accepts 1..maxRate: stores the rate and writes the sample-clock divider.
  bool AcceptSampleRate(int64_t rateHz, int64_t maxRate) {
    if (rateHz < 1 || rateHz > maxRate) return false;
    StoreSampleRate(rateHz);
    const uint64_t divider = static_cast<uint64_t>(CommandHeader::SampleClockDivider(rateHz));
    block_.SetU32(CommandHeader::kDividerLow, static_cast<uint32_t>(divider));
    block_.SetU16(CommandHeader::kDividerHigh, static_cast<uint16_t>(divider >> 32));
    return true;
  }
  // Bits 1 and 2 of the mode byte carry bits 1 and 0 of a state mode.
  void WriteStateModeBits(int mode) {
    block_.SetBit(CommandHeader::kModeFlags, kStateBit0, (mode & 1) != 0);
    block_.SetBit(CommandHeader::kModeFlags, kStateBit1, (mode & 2) != 0);
  }

  Block block_{};

 private:
  static bool IsAuxIndex(int i) { return i == 0 || i == 1; }
  static std::size_t AuxA(int i) { return CommandHeader::kAuxA + 4 * static_cast<std::size_t>(i); }
  static std::size_t AuxB(int i) { return CommandHeader::kAuxB + 4 * static_cast<std::size_t>(i); }
};

}  // namespace zqparams
