#include "params/cVn3KParam.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "params/GlitchFilterTable.h"

namespace zqparams {

namespace {

// Calibration of an uncalibrated probe, as exact f32 bit patterns (about
// -7.176614 and 0.05365714): the codes must match the device's own tables
// to the last bit.
constexpr uint32_t kDefaultOffsetBits = 0xC0E5A6D3u;
constexpr uint32_t kDefaultGainBits = 0x3D5BC798u;

// Thresholds above this many millivolts carry a raw DAC code in their low
// part instead of a voltage.
constexpr int kRawThreshold = 100000;

// A deskew delay is stored relative to the middle of the six-bit range.
uint32_t DeskewField(uint8_t delay) { return static_cast<uint32_t>(16 - delay) & 0x3Fu; }

}  // namespace

cVn3KParam::cVn3KParam() { cVn3KParam::Reset(); }

void cVn3KParam::SetCalibrationEntry(int group, uint32_t offsetBits, uint32_t gainBits) {
  calibration_.SetU32(ProbeCalibration::Offset(group), offsetBits);
  calibration_.SetU32(ProbeCalibration::Gain(group), gainBits);
}

void cVn3KParam::Reset() {
  block_.Clear();
  calibration_.Clear();
  for (int g = 0; g < ProbeCalibration::kGroups; ++g)
    SetCalibrationEntry(g, kDefaultOffsetBits, kDefaultGainBits);
  calibration_.SetU8(ProbeCalibration::kMarker, ProbeCalibration::kValid);
}

bool cVn3KParam::SetSampleRate(int64_t rateHz) { return AcceptSampleRate(rateHz, kMaxSampleRate); }

void cVn3KParam::SetThresholdCode(int port, int value) {
  if (port != 0) return;
  int code = value / 50 + 128;
  code = code < 0 ? 0 : (code > 255 ? 255 : code);
  block_.SetU32(VnBlock::kThresholdCodes, static_cast<uint32_t>(code));
}

void cVn3KParam::EnableNoPAMode(int on) { block_.SetBit(CommandHeader::kOptionFlags, kNoPaModeBit, on != 0); }
void cVn3KParam::SelectLaSlot(int flag) { block_.SetBit(CommandHeader::kOptionFlags, kLaSlotBit, flag != 0); }

// The Vn analyzers have 32 channels: the high half of the mask has no field.
void cVn3KParam::SetChMaskLo(uint32_t low, uint32_t) { block_.SetU32(VnBlock::kChannelMask, low); }

void cVn3KParam::SetTrigOutBehavior(uint32_t value) {
  block_.SetU32Bits(VnBlock::kTrigOutWord, ~(1u << kSchmittBit), value);
}

void cVn3KParam::SetPassCnt(uint32_t n) { block_.SetU32Bits(VnBlock::kPassCount, 0x00FFFFFFu, n - 1); }

void cVn3KParam::SetStateModeBits(int mode) { WriteStateModeBits(mode); }

void cVn3KParam::SetStateModeEx(const uint8_t* record, int length) {
  if (record == nullptr || length <= 0) return;
  const int usable = length < 36 ? length : 36;
  for (int i = 0; i < 3 && i < usable; ++i)
    block_.SetU8(VnBlock::kStateBytes + static_cast<std::size_t>(i), record[i]);
  for (int i = 0; i < 4; ++i) {
    const int from = 4 + 8 * i;
    if (from + 2 > usable) break;
    block_.SetU16(VnBlock::kStateValues + 2 * static_cast<std::size_t>(i),
                  static_cast<uint16_t>(record[from] | (record[from + 1] << 8)));
  }
}

void cVn3KParam::SetVoltDetect(int on) {
  block_.SetU8Bits(CommandHeader::kOptionFlags, 0x0C, on != 0 ? 0x0C : 0x00);
}

int cVn3KParam::SetDDRDelay(int value) {
  block_.SetU16Bits(VnBlock::kDdrDelay, kDdrDelayMask, static_cast<uint16_t>(value));
  return kDdrDelayMask;
}

void cVn3KParam::SetDDRField(int value) {
  block_.SetU8Bits(VnBlock::kDdrField, 0x1F, static_cast<uint8_t>(value));
}
void cVn3KParam::SetChWidth(int value) {
  block_.SetU8Bits(VnBlock::kChannelWidth, 0x07, static_cast<uint8_t>(value));
}

// In DDR mode the trigger positions have no meaning and are cleared.
void cVn3KParam::EnableDDR(int on) {
  block_.SetU16Bits(VnBlock::kDdrDelay, 0x8000, on != 0 ? 0x8000 : 0);
  if (on != 0) {
    block_.SetU64(VnBlock::kTrigPosA, 0);
    block_.SetU32(VnBlock::kTrigPosC, 0);
  }
}

bool cVn3KParam::IsDDREnabled() { return (block_.U16(VnBlock::kDdrDelay) & 0x8000) != 0; }
void cVn3KParam::SetDDRFlag(int on) { block_.SetU32Bit(VnBlock::kTrigOutWord, kDdrFlagBit, on != 0); }
void cVn3KParam::SetDDRCount(uint32_t n) { block_.SetU32Bits(VnBlock::kTrigOutWord, kDdrCountMask, n); }
void cVn3KParam::SetTrigPosA(uint32_t value) { block_.SetU32(VnBlock::kTrigPosA, value); }
void cVn3KParam::SetTrigPosB(uint32_t value) { block_.SetU32(VnBlock::kTrigPosB, value); }
void cVn3KParam::SetTrigPosC(uint32_t value) { block_.SetU32(VnBlock::kTrigPosC, value); }
uint32_t cVn3KParam::GetTrigPosA() { return block_.U32(VnBlock::kTrigPosA); }
uint32_t cVn3KParam::GetTrigPosB() { return block_.U32(VnBlock::kTrigPosB); }

int cVn3KParam::GetThreshold(int index) {
  if (index < 0 || index >= kThresholdGroups) return 0;
  return block_.U8(VnBlock::kThresholdCodes + static_cast<std::size_t>(index));
}

void cVn3KParam::SetThreshold(int index, int mV) {
  if (index < 0 || index >= kThresholdGroups) return;
  int code;
  if (mV > kRawThreshold) {
    code = (mV - kRawThreshold) & 0xFF;
  } else {
    const double offset = calibration_.F32(ProbeCalibration::Offset(index));
    const double gain = calibration_.F32(ProbeCalibration::Gain(index));
    const double raw = std::trunc((mV / 1000.0 - offset) / gain);
    code = raw > 255.0 ? 255 : (raw < 0.0 || std::isnan(raw) ? 0 : static_cast<int>(raw));
  }
  const std::size_t codes = VnBlock::kThresholdCodes;
  block_.SetU8(codes + static_cast<std::size_t>(index), static_cast<uint8_t>(code));
  // With Schmitt inputs groups 0/2 and 1/3 form the upper and lower edge of
  // one hysteresis pair; the upper code must not be the smaller one.
  if (block_.U32Bit(VnBlock::kTrigOutWord, kSchmittBit) && index == 3) {
    for (std::size_t upper = 0; upper < 2; ++upper) {
      const uint8_t high = block_.U8(codes + upper);
      const uint8_t low = block_.U8(codes + upper + 2);
      if (high < low) {
        block_.SetU8(codes + upper, low);
        block_.SetU8(codes + upper + 2, high);
      }
    }
  }
}

void cVn3KParam::ClearPattern() {
  block_.Zero(VnBlock::kPatternStart,
              VnBlock::kDeskewTable + VnBlock::kDeskewTableSize - VnBlock::kPatternStart);
}

void cVn3KParam::SetDeskewClock(uint32_t value) {
  block_.SetU32Bits(VnBlock::kClockWord, 0x00000FFFu, value);
}

void cVn3KParam::SetTuningWordC(uint32_t value) {
  block_.SetU32Bits(VnBlock::kClockWord, 0x0003F000u, (value & 0x3Fu) << 12);
}

void cVn3KParam::SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) {
  WriteGlitchFilterTable(block_, VnBlock::kGlitchTable, VnBlock::kGlitchTableSize, kGlitchChannels, 0,
                         maskBytes, byteCount, value);
}

void cVn3KParam::SetSchmittEnable(int on) { block_.SetU32Bit(VnBlock::kTrigOutWord, kSchmittBit, on != 0); }
bool cVn3KParam::IsSchmittEnabled() { return block_.U32Bit(VnBlock::kTrigOutWord, kSchmittBit); }

int cVn3KParam::SetTrigDelay(int value) {
  block_.SetI32(VnBlock::kTrigDelay, value == 0 ? -1 : value);
  return -1;
}

// With more than 16 delays the caller's array also carries the two clock
// delays at index 128 and 129 (the layout the API uses for every family).
void cVn3KParam::SetChannelDeskew(const uint8_t* delays, int count) {
  if (delays == nullptr) return;
  block_.Zero(VnBlock::kDeskewTable, VnBlock::kDeskewTableSize);
  for (int c = 0; c < count && c < kDeskewChannels; ++c) {
    block_.SetBitField(VnBlock::kDeskewTable, 6 * static_cast<std::size_t>(c), 6, DeskewField(delays[c]));
  }
  for (int j = 0; j < 2; ++j) {
    const uint32_t field = count > 16 ? DeskewField(delays[128 + j]) : 16u;
    block_.SetBitField(VnBlock::kClockWord, 6 * static_cast<std::size_t>(j), 6, field);
  }
}

bool cVn3KParam::AcceptsCalibrationMarker(uint8_t marker) const { return marker == ProbeCalibration::kValid; }

// One record serves all four groups: the Vn probes share one calibration.
uint8_t cVn3KParam::SetProbeCalibration(int, const uint8_t* record64) {
  if (record64 == nullptr) return 0;
  const uint8_t marker = record64[ProbeCalibration::kMarker];
  if (AcceptsCalibrationMarker(marker))
    std::memcpy(calibration_.Data(), record64, ProbeCalibrationRecord::kSize);
  return marker;
}

}  // namespace zqparams
