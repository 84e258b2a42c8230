#pragma once

#include <cstdint>

#include "params/ProbeCalibrationRecord.h"
#include "params/XrnParamBlock.h"
#include "params/XrnThresholdBlock.h"
#include "params/cParamBlockCommon.h"

namespace zqparams {

// Encoder of the XRN analyzers (families 1 and 2): the 340-byte block, the
// 88-byte threshold block, sixteen thresholds in millivolts (four groups on
// each of four probe ports), the polarity of the two threshold DACs and the
// calibration records of the four probe ports.
class cXRNParam : public cParamBlockCommon<XrnParamBlock> {
 public:
  static constexpr int64_t kMaxSampleRate = 4000000000LL;
  static constexpr int kThresholds = 16;
  static constexpr int kPolarities = 4;
  static constexpr int kProbePorts = 4;
  static constexpr int kGlitchChannels = 136;
  static constexpr int kDeskewChannels = 128;
  static constexpr int kPatternWords = 24;
  static constexpr int kPatternFlagWords = 4;
  static constexpr int kTuningRecordSize = 180;

  cXRNParam();

  void Reset() override;
  bool SetSampleRate(int64_t rateHz) override;
  void SetThresholdAlt(int index, int mV) override { SetThreshold(index, mV); }
  void SetChMaskLo(uint32_t low, uint32_t high) override;
  void SetChMaskHi(uint32_t low, uint32_t high) override;
  void SetPassCnt(uint32_t n) override;
  void SetStateModeBits(int mode) override { WriteStateModeBits(mode); }
  void SetStateModeEx(const uint8_t* record, int length) override;
  void SetVoltDetect(int on) override;
  void SetFreqOut(int on) override;
  void SetGTXByte(uint32_t value) override;
  void SetGTXWord(uint32_t value) override;
  void SetGTXDword(uint32_t value) override;
  void SetGTXBit7(int on) override;
  void SetGTXBit2(int on) override;
  void SetGTXBit1(int on) override;
  void SetGTXBit0(int on) override;
  void SetGTXMode(int mode) override;
  void SetGTXValue(uint32_t value) override;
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
  int GetThresholdBlockSize() override { return static_cast<int>(XrnThresholdBlock::kSize); }
  uint8_t* GetThresholdBlock() override { return thresholdBlock_.Data(); }
  uint8_t* GetThresholdEntry(int entry) override;
  uint8_t GetThresholdEntryByte(int entry, int word) override;
  void SetThresholdEntryByte(int entry, int word, uint8_t value) override;
  int GetThreshold(int index) override;
  void SetThreshold(int index, int mV) override;
  int GetThresholdPolarity(int index) override;
  void SetThresholdPolarity(int index, int value) override;
  void ClearPattern() override;
  void SetPatternWord(int i, uint32_t value) override;
  void SetPatternFlags(int i, uint32_t value) override;
  uint32_t GetPatternWord(int i) override;
  uint32_t GetPatternFlags(int i) override;
  uint8_t* GetPatternArea() override { return block_.Data() + XrnBlock::kPatternFields; }
  int GetPatternAreaSize() override { return static_cast<int>(XrnBlock::kPatternFieldsSize); }
  void SetTuningWordA(uint32_t value) override;
  void SetTuningWordB(uint32_t value) override;
  void SetTuningWordC(uint32_t value) override;
  int GetSamplesPerWord() override { return 64; }
  void SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) override;
  void SetSchmittEnable(int on) override;
  bool IsSchmittEnabled() override;
  int SetTrigDelay(int value) override;
  void SetChannelDeskew(const uint8_t* delays, int count) override;
  uint8_t SetProbeCalibration(int port, const uint8_t* record64) override;
  bool GetProbeCalibration(int port, int group, float* offset, float* gain) override;
  bool TuningParam(int flag, const uint8_t* record, int length) override;

  XrnThresholdBlock& ThresholdBlock() { return thresholdBlock_; }

 private:
  static constexpr int kSchmittBit = 30;
  static constexpr int kDdrFlagBit = 31;

  bool SetTuningPair(int32_t channel1, int32_t value1, int32_t channel2, int32_t value2);
  void SetTuningField(int32_t channel, bool flagged, int32_t value);

  XrnThresholdBlock thresholdBlock_{};
  int32_t thresholdMv_[kThresholds] = {};
  int32_t polarity_[kPolarities] = {};
  ProbeCalibrationRecord probeCalibration_[kProbePorts] = {};
};

}  // namespace zqparams
