#include "params/cMSOParam.h"

#include <cmath>

namespace zqparams {

namespace {

constexpr int kRawThreshold = 100000;

// Calibration of the analog front ends before a probe record arrives, as
// f32 bit patterns: mode 1 gain 0.7876 and offset 27453.0, mode 0 gain
// 0.32507935 and offset 8192.0.
constexpr uint32_t kMode1GainBits = 0x3F49A027u;
constexpr uint32_t kMode1OffsetBits = 0x46D67A00u;
constexpr uint32_t kMode0GainBits = 0x3EA670CDu;
constexpr uint32_t kMode0OffsetBits = 0x46000000u;

std::size_t ThresholdCodeOffset(int index) {
  return index == 0 ? MsoAnalog::kThresholdCode0 : MsoAnalog::kThresholdCode1;
}

}  // namespace

cMSOParam::cMSOParam(uint8_t mode) : mode_(mode) { Reset(); }

// The logic block keeps its settings across a reset; only the analog side
// and the calibration return to their defaults.
void cMSOParam::Reset() {
  analog_.Clear();
  thresholdMv_[0] = kDefaultThresholdMv;
  thresholdMv_[1] = kDefaultThresholdMv;
  extraBuffer_.clear();
  extraBuffer_.shrink_to_fit();
  reserved_ = 0;
  for (int g = 0; g < kThresholdGroups; ++g) {
    if (mode_ == 1) {
      SetCalibrationEntry(g, kMode1OffsetBits, kMode1GainBits);
    } else {
      SetCalibrationEntry(g, kMode0OffsetBits, kMode0GainBits);
    }
  }
  calibration_.SetU8(ProbeCalibration::kMarker, ProbeCalibration::kValid);
}

bool cMSOParam::SetSampleRate(int64_t rateHz) {
  if (rateHz < 1 || rateHz > kMaxSampleRate) return false;
  analog_.SetU32(MsoAnalog::kRateLow, static_cast<uint32_t>(rateHz));
  analog_.SetU16(MsoAnalog::kRateHigh, static_cast<uint16_t>(static_cast<uint64_t>(rateHz) >> 32));
  return cVn3KParam::SetSampleRate(rateHz);
}

bool cMSOParam::SetDSOSampleRate(int64_t rateHz) {
  analog_.SetU32(MsoAnalog::kScopeRateLow, static_cast<uint32_t>(rateHz));
  analog_.SetU16(MsoAnalog::kScopeRateHigh, static_cast<uint16_t>(static_cast<uint64_t>(rateHz) >> 32));
  return true;
}

void cMSOParam::SetChMask(uint32_t mask) { analog_.SetU32(MsoAnalog::kChannelMask, mask); }

void cMSOParam::SetTrigIn(int on) {
  cVn3KParam::SetTrigIn(on);
  analog_.SetBit(MsoAnalog::kTrigIn, 0, on != 0);
}

void cMSOParam::SetPassCnt(uint32_t n) {
  cVn3KParam::SetPassCnt(n);
  analog_.SetU32(MsoAnalog::kPassCount, n - 1);
}

int cMSOParam::CodeOf(int index, int64_t mV) const {
  if (mV > kRawThreshold) return static_cast<int>(mV - kRawThreshold);
  const float gain = calibration_.F32(ProbeCalibration::Gain(index));
  const float offset = calibration_.F32(ProbeCalibration::Offset(index));
  const float value = static_cast<float>(mV) * gain + offset;
  if (!(value > 0.0f)) return 0;
  if (value >= 2147483647.0f) return 2147483647;
  return static_cast<int>(value);
}

int cMSOParam::GetThreshold(int index) {
  if (index < 0 || index >= kThresholdGroups) return 0;
  const int code = CodeOf(index, thresholdMv_[index]);
  analog_.SetI32(ThresholdCodeOffset(index), code);
  return code;
}

void cMSOParam::SetThreshold(int index, int mV) {
  if (index < 0 || index >= kThresholdGroups) return;
  thresholdMv_[index] = mV;
  analog_.SetI32(ThresholdCodeOffset(index), CodeOf(index, mV));
}

int cMSOParam::ProbeCompensation(int mV) {
  if (mV <= 500 || mV > 4499) return 142;
  if (mV == 2500) return 162;
  if (mV < 2500) return 142 + (mV - 500) / 100;
  return 162 + (2500 - mV) / 100;
}

void cMSOParam::SetThresholdCompensated(int index, int mV) {
  SetThreshold(index, mV + ProbeCompensation(mV));
}

void cMSOParam::SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) {
  cVn3KParam::SetGlitchFilter(maskBytes, byteCount, value);
  for (std::size_t i = 0; i < 3; ++i) {
    analog_.SetU32(MsoAnalog::kGlitchCopy + 4 * i, block_.U32(VnBlock::kGlitchTable + 4 * i));
  }
}

bool cMSOParam::AcceptsCalibrationMarker(uint8_t marker) const {
  return marker == ProbeCalibration::kValid || marker == ProbeCalibration::kValidMso;
}

}  // namespace zqparams
