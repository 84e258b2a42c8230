#pragma once

#include <cstdint>
#include <vector>

#include "params/MsoAnalogBlock.h"
#include "params/cVn3KParam.h"

namespace zqparams {

// Encoder of the mixed-signal analyzers (families 4, 9 and the packet family
// 11): the Vn block for the logic side plus the 79-byte analog block, and two
// threshold groups whose codes are 14-bit DAC values computed from the probe
// calibration. Mode 0 serves family 4, mode 1 the newer families; the mode
// selects the calibration defaults.
class cMSOParam : public cVn3KParam {
 public:
  static constexpr int kThresholdGroups = 2;
  static constexpr int kDefaultThresholdMv = 1600;

  explicit cMSOParam(uint8_t mode);
  ~cMSOParam() override = default;

  void Reset() override;
  bool SetSampleRate(int64_t rateHz) override;
  bool SetDSOSampleRate(int64_t rateHz) override;
  void SetChMask(uint32_t mask) override;
  void SetTrigIn(int on) override;
  void SetPassCnt(uint32_t n) override;
  int GetAnalogBlockSize() override { return static_cast<int>(MsoAnalogBlock::kSize); }
  uint8_t* GetAnalogBlock() override { return analog_.Data(); }
  int GetThreshold(int index) override;
  void SetThreshold(int index, int mV) override;
  void SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) override;
  void SetSchmittEnable(int) override {}
  bool IsSchmittEnabled() override { return false; }

  // Threshold of a packet-family probe: the probe's input stage loses a
  // voltage-dependent amount, added back before the code is computed; the
  // compensated value is what the group keeps.
  void SetThresholdCompensated(int index, int mV);
  static int ProbeCompensation(int mV);

  uint8_t Mode() const { return mode_; }
  int64_t RequestedThreshold(int index) const { return thresholdMv_[index == 1 ? 1 : 0]; }
  const MsoAnalogBlock& AnalogBlock() const { return analog_; }

 protected:
  bool AcceptsCalibrationMarker(uint8_t marker) const override;

 private:
  int CodeOf(int index, int64_t mV) const;

  uint8_t mode_;
  MsoAnalogBlock analog_{};
  std::vector<uint8_t> extraBuffer_;
  uint32_t reserved_ = 0;
  int64_t thresholdMv_[kThresholdGroups] = {kDefaultThresholdMv, kDefaultThresholdMv};
};

}  // namespace zqparams
