#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ByteView.h"
#include "params/PacketLink.h"
#include "params/ParamHolderAccess.h"

namespace zqparams {

// Family controller: turns the family encoder's parameter block into the
// command blocks the device controller sends, and keeps the few transfer
// settings that differ per family. One per device controller, which sets
// the control-flag word and the packet link right after construction and
// the fan-control value, DDR flag and model code as they change.
class cBaseCtrl {
 public:
  static constexpr int32_t kDefaultBlockSize = 20480;
  static constexpr int32_t kDefaultFanControl = 15;

  cBaseCtrl(ParamHolderAccess* holder, uint32_t deviceIndex) : holder_(holder), deviceIndex_(deviceIndex) {}
  cBaseCtrl(const cBaseCtrl&) = delete;
  cBaseCtrl& operator=(const cBaseCtrl&) = delete;
  virtual ~cBaseCtrl() = default;  // slot 0

  // Slot 1. Fills the header (and the family's fields) of a command block of
  // `type`: `block` of `length` bytes, or, when block is null, the encoder's
  // own parameter block in place. False when the buffer is too small for
  // what the type writes, or the family has no encoder.
  virtual bool FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) = 0;
  // Slots 2 and 3: transfer settings, given with the current sample rate.
  virtual bool SetTimeOutValue(uint32_t /*ms*/, int64_t /*rateHz*/) { return true; }
  virtual bool SetBlockSize(uint32_t /*kib*/, int64_t /*rateHz*/) { return true; }

  uint32_t ModelCode() const { return modelCode_; }
  void SetModelCode(uint32_t code) { modelCode_ = code; }
  uint8_t OptionByte() const { return optionByte_; }
  void SetControlFlagWord(const uint16_t* flags) { controlFlags_ = flags; }
  uint16_t ControlFlagWord() const { return controlFlags_ != nullptr ? *controlFlags_ : 0; }
  void SetPacketLink(PacketLink* link) { pktLib_ = link; }
  PacketLink* Link() const { return pktLib_; }
  uint32_t DeviceIndex() const { return deviceIndex_; }
  int32_t BlockSize() const { return blockSize_; }
  uint8_t DdrFlag() const { return ddrFlag_; }
  void SetDdrFlag(uint8_t on) { ddrFlag_ = on; }
  uint8_t AutoRefFlag() const { return autoRefFlag_; }
  void SetAutoRefFlag(uint8_t on) { autoRefFlag_ = on; }
  int32_t FanControl() const { return fanCtrl_; }
  void SetFanControl(int32_t value) { fanCtrl_ = value; }
  uint32_t TimeoutCount() const { return timeoutCount_; }

 protected:
  cParamBase* Encoder() const { return holder_ != nullptr ? holder_->Encoder() : nullptr; }
  ParamHolderAccess* Holder() const { return holder_; }

  // The buffer a fill writes: the caller's when it holds `needed` bytes,
  // the encoder's block when block is null. Null data when neither serves.
  ByteView Target(uint8_t* block, int32_t length, std::size_t needed) const;
  // Copies the encoder's parameter block into a caller's buffer (a fill of
  // the encoder's own block needs no copy).
  void CopyEncoderBlock(ByteView& target) const;
  // Bytes 16..20: the block magic and the command type.
  static void WriteHeader(ByteView& target, uint8_t type, uint32_t magic);
  // Words 24..39: the encoder's auxiliary words A0, A1, B0, B1.
  void WriteAuxWords(ByteView& target) const;
  // Both divider fields all ones: the device free-runs its sample clock.
  static void WriteNoDivider(ByteView& target);
  // Bit 4 of the option byte: the auto-reference flag; bit 5: the option byte.
  void WriteOptionBits(ByteView& target) const;

  int32_t blockSize_ = kDefaultBlockSize;
  uint32_t timeoutCount_ = 0;

 private:
  ParamHolderAccess* holder_;
  uint32_t modelCode_ = 0;
  uint8_t optionByte_ = 0;
  const uint16_t* controlFlags_ = nullptr;
  PacketLink* pktLib_ = nullptr;
  uint32_t deviceIndex_;
  uint8_t ddrFlag_ = 0;
  uint8_t autoRefFlag_ = 0;
  int32_t fanCtrl_ = kDefaultFanControl;
};

}  // namespace zqparams
