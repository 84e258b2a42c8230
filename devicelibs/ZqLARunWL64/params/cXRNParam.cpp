#include "params/cXRNParam.h"

#include <cstring>

#include "params/GlitchFilterTable.h"

namespace zqparams {

namespace {

constexpr int kPatternFieldBits = 6;
constexpr uint32_t kFlaggedChannel = 1u << 16;
constexpr int kClockFields = 8;

uint32_t DeskewField(uint8_t delay) { return static_cast<uint32_t>(16 - delay) & 0x3Fu; }

bool IsEntry(int entry) { return entry >= 0 && entry < XrnThreshold::kEntries; }
bool IsWord(int word) { return word >= 0 && word < XrnThreshold::kWordsPerEntry; }

int32_t RecordI32(const uint8_t* record, int at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | record[at + i];
  return static_cast<int32_t>(v);
}

}  // namespace

cXRNParam::cXRNParam() { Reset(); }

// Calibration records come from the probes and survive a reset.
void cXRNParam::Reset() {
  block_.Clear();
  thresholdBlock_.Clear();
  std::memset(thresholdMv_, 0, sizeof thresholdMv_);
  std::memset(polarity_, 0, sizeof polarity_);
  polarity_[0] = 0;
  polarity_[1] = 1;
}

bool cXRNParam::SetSampleRate(int64_t rateHz) { return AcceptSampleRate(rateHz, kMaxSampleRate); }

void cXRNParam::SetChMaskLo(uint32_t low, uint32_t high) {
  block_.SetU32(XrnBlock::kChannelMask, low);
  block_.SetU32(XrnBlock::kChannelMask + 4, high);
}

void cXRNParam::SetChMaskHi(uint32_t low, uint32_t high) {
  block_.SetU32(XrnBlock::kChannelMask + 8, low);
  block_.SetU32(XrnBlock::kChannelMask + 12, high);
}

void cXRNParam::SetPassCnt(uint32_t n) { block_.SetU32Bits(XrnBlock::kPassCount, 0x00FFFFFFu, n - 1); }

// The state-mode record has 36 bytes of room; a longer record would run
// into the DDR fields, so only its first 36 bytes are taken.
void cXRNParam::SetStateModeEx(const uint8_t* record, int length) {
  if (record == nullptr || length <= 0) return;
  const std::size_t n = static_cast<std::size_t>(length) < XrnBlock::kStateRecordSize
                            ? static_cast<std::size_t>(length)
                            : XrnBlock::kStateRecordSize;
  std::memcpy(block_.Data() + XrnBlock::kStateRecord, record, n);
}

void cXRNParam::SetVoltDetect(int on) {
  block_.SetU8Bits(CommandHeader::kOptionFlags, 0x0C, on != 0 ? 0x0C : 0x00);
}
void cXRNParam::SetFreqOut(int on) { block_.SetBit(CommandHeader::kOptionFlags, 1, on != 0); }
void cXRNParam::SetGTXByte(uint32_t value) {
  block_.SetU16(XrnBlock::kGtxByte, static_cast<uint16_t>(value & 0xFF));
}
void cXRNParam::SetGTXWord(uint32_t value) {
  block_.SetU16(XrnBlock::kGtxWord, static_cast<uint16_t>(value));
}
void cXRNParam::SetGTXDword(uint32_t value) { block_.SetU32(XrnBlock::kGtxDword, value); }
void cXRNParam::SetGTXBit7(int on) { block_.SetBit(XrnBlock::kGtxBits, 7, on != 0); }
void cXRNParam::SetGTXBit2(int on) { block_.SetBit(XrnBlock::kGtxBits, 2, on != 0); }
void cXRNParam::SetGTXBit1(int on) { block_.SetBit(XrnBlock::kGtxBits, 1, on != 0); }
void cXRNParam::SetGTXBit0(int on) { block_.SetBit(XrnBlock::kGtxBits, 0, on != 0); }
void cXRNParam::SetGTXMode(int mode) {
  block_.SetU8Bits(XrnBlock::kGtxMode, 0x03, static_cast<uint8_t>(mode));
}
void cXRNParam::SetGTXValue(uint32_t value) { block_.SetU32(XrnBlock::kGtxValue, value); }

int cXRNParam::SetDDRDelay(int value) {
  block_.SetU16Bits(XrnBlock::kDdrDelay, kDdrDelayMask, static_cast<uint16_t>(value));
  return kDdrDelayMask;
}
void cXRNParam::SetDDRField(int value) {
  block_.SetU8Bits(XrnBlock::kDdrField, 0x1F, static_cast<uint8_t>(value));
}
void cXRNParam::SetChWidth(int value) {
  block_.SetU8Bits(XrnBlock::kChannelWidth, 0x07, static_cast<uint8_t>(value));
}
void cXRNParam::EnableDDR(int on) { block_.SetU16Bits(XrnBlock::kDdrDelay, 0x8000, on != 0 ? 0x8000 : 0); }
bool cXRNParam::IsDDREnabled() { return (block_.U16(XrnBlock::kDdrDelay) & 0x8000) != 0; }
void cXRNParam::SetDDRFlag(int on) { block_.SetU32Bit(XrnBlock::kTrigOutWord, kDdrFlagBit, on != 0); }
void cXRNParam::SetDDRCount(uint32_t n) { block_.SetU32Bits(XrnBlock::kTrigOutWord, 0x3FFFFFFFu, n); }
void cXRNParam::SetTrigPosA(uint32_t value) { block_.SetU32(XrnBlock::kTrigPosA, value); }
void cXRNParam::SetTrigPosB(uint32_t value) { block_.SetU32(XrnBlock::kTrigPosB, value); }
void cXRNParam::SetTrigPosC(uint32_t value) { block_.SetU32(XrnBlock::kTrigPosC, value); }
uint32_t cXRNParam::GetTrigPosA() { return block_.U32(XrnBlock::kTrigPosA); }
uint32_t cXRNParam::GetTrigPosB() { return block_.U32(XrnBlock::kTrigPosB); }

uint8_t* cXRNParam::GetThresholdEntry(int entry) {
  return IsEntry(entry) ? thresholdBlock_.Data() + XrnThreshold::WordOffset(entry, 0) : nullptr;
}

uint8_t cXRNParam::GetThresholdEntryByte(int entry, int word) {
  return IsEntry(entry) && IsWord(word) ? thresholdBlock_.U8(XrnThreshold::WordOffset(entry, word)) : 0;
}

void cXRNParam::SetThresholdEntryByte(int entry, int word, uint8_t value) {
  if (IsEntry(entry) && IsWord(word)) thresholdBlock_.SetU8(XrnThreshold::WordOffset(entry, word), value);
}

int cXRNParam::GetThreshold(int index) { return index >= 0 && index < kThresholds ? thresholdMv_[index] : 0; }

// A threshold set for one group applies to that group on every later port
// (indexes index, index + 4, ...), so setting port 0 sets all four probes.
void cXRNParam::SetThreshold(int index, int mV) {
  if (index < 0 || index >= kThresholds) return;
  for (int i = index; i < kThresholds; i += 4) thresholdMv_[i] = mV;
}

int cXRNParam::GetThresholdPolarity(int index) {
  return index >= 0 && index < kPolarities ? polarity_[index] : 0;
}

void cXRNParam::SetThresholdPolarity(int index, int value) {
  if (index >= 0 && index < kPolarities) polarity_[index] = value;
}

void cXRNParam::ClearPattern() {
  block_.Zero(XrnBlock::kPatternFlags, XrnBlock::kPatternEnd - XrnBlock::kPatternFlags);
}

void cXRNParam::SetPatternWord(int i, uint32_t value) {
  if (i >= 0 && i < kPatternWords)
    block_.SetU32(XrnBlock::kPatternFields + 4 * static_cast<std::size_t>(i), value);
}

void cXRNParam::SetPatternFlags(int i, uint32_t value) {
  if (i >= 0 && i < kPatternFlagWords) {
    block_.SetU32(XrnBlock::kPatternFlags + 4 * static_cast<std::size_t>(i), value);
  }
}

uint32_t cXRNParam::GetPatternWord(int i) {
  return i >= 0 && i < kPatternWords ? block_.U32(XrnBlock::kPatternFields + 4 * static_cast<std::size_t>(i))
                                     : 0;
}

uint32_t cXRNParam::GetPatternFlags(int i) {
  return i >= 0 && i < kPatternFlagWords
             ? block_.U32(XrnBlock::kPatternFlags + 4 * static_cast<std::size_t>(i))
             : 0;
}

void cXRNParam::SetTuningWordA(uint32_t value) { block_.SetU32(XrnBlock::kTuningWordA, value & 0xFFFFu); }
void cXRNParam::SetTuningWordB(uint32_t value) {
  block_.SetU16(XrnBlock::kTuningWordB, static_cast<uint16_t>(value));
}
void cXRNParam::SetTuningWordC(uint32_t value) {
  block_.SetU16(XrnBlock::kTuningWordC, static_cast<uint16_t>(value));
}

void cXRNParam::SetGlitchFilter(const uint8_t* maskBytes, int byteCount, int value) {
  WriteGlitchFilterTable(block_, XrnBlock::kGlitchTable, XrnBlock::kGlitchTableSize, kGlitchChannels, 0,
                         maskBytes, byteCount, value);
}

void cXRNParam::SetSchmittEnable(int on) { block_.SetU32Bit(XrnBlock::kTrigOutWord, kSchmittBit, on != 0); }
bool cXRNParam::IsSchmittEnabled() { return block_.U32Bit(XrnBlock::kTrigOutWord, kSchmittBit); }

int cXRNParam::SetTrigDelay(int value) {
  block_.SetI32(XrnBlock::kTrigDelay, value == 0 ? -1 : value);
  return -1;
}

// With more than 16 delays the caller's array also carries the eight clock
// delays at index 128 to 135.
void cXRNParam::SetChannelDeskew(const uint8_t* delays, int count) {
  if (delays == nullptr) return;
  block_.Zero(XrnBlock::kPatternFields, XrnBlock::kPatternFieldsSize);
  for (int c = 0; c < count && c < kDeskewChannels; ++c) {
    block_.SetBitField(XrnBlock::kPatternFields, kPatternFieldBits * static_cast<std::size_t>(c),
                       kPatternFieldBits, DeskewField(delays[c]));
  }
  for (int j = 0; j < kClockFields; ++j) {
    const uint32_t field = count > 16 ? DeskewField(delays[128 + j]) : 16u;
    block_.SetBitField(XrnBlock::kClockFields, kPatternFieldBits * static_cast<std::size_t>(j),
                       kPatternFieldBits, field);
  }
}

uint8_t cXRNParam::SetProbeCalibration(int port, const uint8_t* record64) {
  if (record64 == nullptr) return 0;
  const uint8_t marker = record64[ProbeCalibration::kMarker];
  if (marker == ProbeCalibration::kValid && port >= 0 && port < kProbePorts) {
    std::memcpy(probeCalibration_[port].Data(), record64, ProbeCalibrationRecord::kSize);
  }
  return marker;
}

bool cXRNParam::GetProbeCalibration(int port, int group, float* offset, float* gain) {
  if (port < 0 || port >= kProbePorts || group < 0 || group >= ProbeCalibration::kGroups) return false;
  const ProbeCalibrationRecord& record = probeCalibration_[port];
  if (record.U8(ProbeCalibration::kMarker) != ProbeCalibration::kValid) return false;
  if (offset != nullptr) *offset = record.F32(ProbeCalibration::Offset(group));
  if (gain != nullptr) *gain = record.F32(ProbeCalibration::Gain(group));
  return true;
}

void cXRNParam::SetTuningField(int32_t channel, bool flagged, int32_t value) {
  const std::size_t c = static_cast<std::size_t>(channel);
  if (flagged) block_.SetU32Bit(XrnBlock::kPatternFlags + 4 * (c / 32), static_cast<int>(c % 32), true);
  block_.OrBitField(XrnBlock::kPatternFields, kPatternFieldBits * c, kPatternFieldBits,
                    static_cast<uint32_t>(value) & 0x3Fu);
}

// One pair of the tuning record: two (channel, value) settings. A channel
// whose low byte is 0xFF marks an unused pair. Bit 16 of a channel asks for
// its flag bit as well.
bool cXRNParam::SetTuningPair(int32_t channel1, int32_t value1, int32_t channel2, int32_t value2) {
  if ((channel1 & 0xFF) == 0xFF || (channel2 & 0xFF) == 0xFF) return true;
  if (channel1 < 0 || channel2 < 0) return false;
  const bool flagged1 = (channel1 & kFlaggedChannel) != 0;
  const bool flagged2 = (channel2 & kFlaggedChannel) != 0;
  int32_t c1 = channel1 & ~static_cast<int32_t>(kFlaggedChannel);
  int32_t c2 = channel2 & ~static_cast<int32_t>(kFlaggedChannel);
  if (c1 > 128 || c2 > 128) return false;
  // At 2 GHz and above the device interleaves channel pairs, so the upper
  // 32 channels are tuned through the lower ones.
  if (SampleRate() >= 2000000000LL && c1 >= 32) {
    c1 -= 32;
    c2 -= 32;
  }
  // Only fields 0..127 exist; anything else would land in the glitch table.
  if (c1 < 0 || c2 < 0 || c1 >= kDeskewChannels || c2 >= kDeskewChannels) return false;
  SetTuningField(c1, flagged1, value1);
  SetTuningField(c2, flagged2, value2);
  return true;
}

bool cXRNParam::TuningParam(int flag, const uint8_t* record, int length) {
  block_.SetU32(XrnBlock::kTuningWordA, 0);
  block_.SetU16(XrnBlock::kTuningWordB, 0);
  block_.SetU16(XrnBlock::kTuningWordC, 0);
  ClearPattern();
  if (record == nullptr || length < 4) return false;
  if (RecordI32(record, 0) == 0) return true;
  if (length < kTuningRecordSize) return false;
  if (flag != 0) block_.SetU16(XrnBlock::kTuningWordC, 1);
  bool good = true;
  for (int at = 4; at + 16 <= kTuningRecordSize; at += 16) {
    good = SetTuningPair(RecordI32(record, at), RecordI32(record, at + 4), RecordI32(record, at + 8),
                         RecordI32(record, at + 12)) &&
           good;
  }
  if (!good) ClearPattern();
  return good;
}

}  // namespace zqparams
