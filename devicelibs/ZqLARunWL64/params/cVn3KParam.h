#pragma once

#include <cstdint>

#include "params/ProbeCalibrationRecord.h"
#include "params/VnParamBlock.h"
#include "params/cParamBlockCommon.h"

namespace zqparams {

// Encoder of the Vn analyzers (family 3) and the base of the mixed-signal
// encoder: the 172-byte block plus one probe calibration record, from which
// threshold voltages become the DAC codes of the four channel groups.
class cVn3KParam : public cParamBlockCommon<VnParamBlock> {
 public:
  static constexpr int64_t kMaxSampleRate = 2000000000;
  static constexpr int kThresholdGroups = 4;
  static constexpr int kGlitchChannels = 40;
  static constexpr int kDeskewChannels = 32;

  cVn3KParam();

  void Reset() override;
  bool SetSampleRate(int64_t rateHz) override;
  void SetThresholdCode(int port, int value) override;
  void EnableNoPAMode(int on) override;
  void SelectLaSlot(int flag) override;
  void SetChMaskLo(uint32_t low, uint32_t high) override;
  void SetTrigOutBehavior(uint32_t value) override;
  void SetPassCnt(uint32_t n) override;
  void SetStateModeBits(int mode) override;
  void SetStateModeEx(const uint8_t* record, int length) override;
  void SetVoltDetect(int on) override;
  int SetDDRDelay(int value) override;
  void SetDDRField(int value) override;
  void SetChWidth(int value) override;
  void EnableDDR(int on) override;
  bool IsDDREnabled() override;
  void SetDDRFlag(int on) override;
  void SetDDRCount(uint32_t n) override;
  void SetTrigPosA(uint32_t value) override;
  void SetTrigPosB(uint32_t value) override;
  void SetTrigPosC(uint32_t value) override;
  uint32_t GetTrigPosA() override;
  uint32_t GetTrigPosB() override;
  int GetThreshold(int index) override;
  void SetThreshold(int index, int mV) override;
  void ClearPattern() override;
  void SetDeskewClock(uint32_t value) override;
  void SetTuningWordC(uint32_t value) override;
  int GetSamplesPerWord() override { return 16; }
  void SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) override;
  void SetSchmittEnable(int on) override;
  bool IsSchmittEnabled() override;
  int SetTrigDelay(int value) override;
  void SetChannelDeskew(const uint8_t* delays, int count) override;
  uint8_t SetProbeCalibration(int port, const uint8_t* record64) override;

  const ProbeCalibrationRecord& Calibration() const { return calibration_; }

 protected:
  static constexpr int kSchmittBit = 30;
  static constexpr int kDdrFlagBit = 31;
  static constexpr uint32_t kDdrCountMask = 0x3FFFFFFFu;
  static constexpr int kNoPaModeBit = 6;
  static constexpr int kLaSlotBit = 7;

  // Whether the encoder takes a calibration record with this marker.
  virtual bool AcceptsCalibrationMarker(uint8_t marker) const;
  void SetCalibrationEntry(int group, uint32_t offsetBits, uint32_t gainBits);

  ProbeCalibrationRecord calibration_{};
};

}  // namespace zqparams
