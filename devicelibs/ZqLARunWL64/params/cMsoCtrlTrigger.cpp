// The trigger-image paths of cMsoCtrl: family 4 programs the register file,
// family 9 rewrites the oscilloscope settings record.
#include <cstring>

#include "params/ByteView.h"
#include "params/MsoAnalogBlock.h"
#include "params/cMsoCtrl.h"

namespace zqparams {

namespace {

constexpr uint32_t kNoDivider = 0x80000000u;
constexpr int64_t kRegisterClock = 200000000;
constexpr int64_t kScopeClock = 250000000;
constexpr std::size_t kImage4Size = 24;
constexpr std::size_t kImage9Size = 84;

// The divider of a rate against the 200 MHz register clock; none for rate 0
// or the clock itself.
uint32_t RegisterDivider(int64_t rate) {
  if (rate == 0 || rate == kRegisterClock) return kNoDivider;
  return static_cast<uint32_t>(kRegisterClock / rate - 2);
}

// Period count of a rate against the 250 MHz scope clock; 0 above it or
// without a rate.
uint32_t ScopeDivider(uint32_t rate) {
  if (rate == 0 || rate > kScopeClock) return 0;
  return static_cast<uint32_t>(kScopeClock / rate - 1);
}

void SetBits(ByteView& r, std::size_t at, uint32_t mask, bool on) { r.SetU32Bits(at, mask, on ? mask : 0u); }

}  // namespace

// Orders each group's eight channels enabled first and derives the common
// sample width of the groups: the larger enabled count rounded up to 1, 2,
// 4 or 8.
void cMsoCtrl::LayOutChannelGroups(uint32_t channelWord) {
  for (int g = 0; g < 2; ++g) {
    const uint32_t bits = (channelWord >> (16 + 8 * g)) & 0xFFu;
    uint8_t n = 0;
    for (uint8_t c = 0; c < 8; ++c) {
      if (bits & (1u << c)) groups_.order[g][n++] = c;
    }
    groups_.enabled[g] = n;
    for (uint8_t c = 0; c < 8; ++c) {
      if (!(bits & (1u << c))) groups_.order[g][n++] = c;
    }
  }
  const uint8_t most = groups_.enabled[0] > groups_.enabled[1] ? groups_.enabled[0] : groups_.enabled[1];
  uint8_t width = 8;
  if (most == 0 || most == 1) {
    width = 1;
  } else if (most == 2) {
    width = 2;
  } else if (most <= 4) {
    width = 4;
  }
  groups_.commonWidth = width;
  for (int g = 0; g < 2; ++g) groups_.groupWidth[g] = groups_.enabled[g] != 0 ? width : 0;
}

bool cMsoCtrl::ApplyTriggerImage(const uint8_t* image, int32_t length) {
  if (!HasDevice() || image == nullptr) return false;
  cParamBase* encoder = Encoder();
  if (encoder == nullptr || encoder->GetAnalogBlock() == nullptr) return false;
  const ByteView analog(encoder->GetAnalogBlock(), MsoAnalogBlock::kSize);
  if (analog.U32(MsoAnalog::kRateLow) == 0 && analog.U16(MsoAnalog::kRateHigh) == 0) return false;
  if (family_ == 9) {
    // The family-9 image is read up to byte 83.
    if (length < static_cast<int32_t>(kImage9Size)) return false;
    ApplyTriggerImage9(image);
    return true;
  }
  if (length < static_cast<int32_t>(kImage4Size)) return false;
  ApplyTriggerImage4(image);
  return true;
}

void cMsoCtrl::ApplyTriggerImage4(const uint8_t* image) {
  cParamBase& encoder = *Encoder();
  const ByteView analog(encoder.GetAnalogBlock(), MsoAnalogBlock::kSize);
  const ByteView trigger(const_cast<uint8_t*>(image), kImage4Size);
  const uint32_t rate0 = analog.U32(MsoAnalog::kRateLow);
  const uint32_t rate1 = analog.U32(MsoAnalog::kScopeRateLow);

  // Channel-group inputs from the work mode.
  uint32_t groupBits = 0;
  for (int i = 0; i < 2; ++i) {
    if (workMode_ & (1u << (12 + i))) groupBits |= 1u << (16 + i);
    if (!(workMode_ & (1u << (8 + i)))) groupBits |= 1u << (18 + i);
  }
  WriteRegister(0, 0xFu << 16, groupBits);
  WriteRegister(12, 0x3FFF3FFFu,
                (static_cast<uint32_t>(encoder.GetThreshold(0)) & 0x3FFFu) |
                    ((static_cast<uint32_t>(encoder.GetThreshold(1)) & 0x3FFFu) << 16));
  analogRate_ = static_cast<int32_t>(rate0);
  triggerRateBase_ = static_cast<int32_t>(rate1);
  const uint32_t channelWord = analog.U32(MsoAnalog::kChannelMask);

  uint8_t answer = 0;
  LoadRequest(kLoadBeforeTrigger, &answer, true);
  SetRegisterBit(0 | (30u << 16));

  LayOutChannelGroups(channelWord);
  WriteRegister(4, 0xFFFFFFFFu, RegisterDivider(rate0));
  WriteRegister(5, 0xFFFFFFFFu, RegisterDivider(int64_t{rate1} * groups_.commonWidth));
  WriteRegister(0, 0x1Fu, flags_[0] != 0 ? 0u : 4u);

  // Enabled analog channels, a nibble each, in registers 8 and 9.
  uint32_t order[2] = {0, 0};
  uint8_t n = 0;
  for (uint8_t k = 0; k < 16; ++k) {
    if (!(channelWord & (1u << k))) continue;
    order[n / 8] |= static_cast<uint32_t>(k) << (4 * (n % 8));
    groups_.analogChannels[n++] = k;
  }
  groups_.analogCount = n;
  WriteRegister(8, 0xFFFFFFFFu, order[0]);
  WriteRegister(9, 0xFFFFFFFFu, order[1]);
  const uint32_t wordGroups = (n + 3u) / 4u;
  WriteRegister(0, 0x1Fu << 8, wordGroups << 8);
  groups_.analogWords = 4 * wordGroups;

  WriteRegister(10, 0xFFFFFFFFu, analog.U32(MsoAnalog::kGlitchCopy));
  WriteRegister(11, 0xFFFFFFFFu, analog.U32(MsoAnalog::kGlitchCopy + 4));

  const auto word = [&](std::size_t i) { return trigger.U32(4 * i); };
  WriteRegister(2, 0xFFFFu, (word(1) << 12) | (word(3) & 0xFFFu));
  WriteRegister(1, 0xFFu, word(0));
  WriteRegister(2, 0xFFFF0000u, word(4) << 16);
  WriteRegister(3, 0xFFFFFFFFu, channelWord);
  WriteRegister(6, 0xF0u, (word(2) & 0xFu) << 4);
  SendEngineControl(kEngineApply);
  const uint64_t s = static_cast<uint64_t>(encoder.GetSamplesPerWord());
  const uint64_t posA = s * (uint64_t{encoder.GetTrigPosA()} + 1) / 0x8000;
  const uint64_t posB = s * (uint64_t{encoder.GetTrigPosB()} + 1) / 0x8000;
  WriteRegister(7, 0xFFFFFFFFu, static_cast<uint32_t>((posB << 16) | (posA & 0xFFFFu)));
}

// Field by field from the image (I) and the analog block (A) into the
// settings record (R); the record reaches the device with the next settings
// image.
void cMsoCtrl::ApplyTriggerImage9(const uint8_t* image) {
  uint8_t statusBytes[kStatus32Size] = {};
  if (!ReadStatus32(statusBytes)) return;
  const ByteView status(statusBytes, sizeof statusBytes);
  cParamBase& encoder = *Encoder();
  const ByteView analog(encoder.GetAnalogBlock(), MsoAnalogBlock::kSize);
  const ByteView in(const_cast<uint8_t*>(image), kImage9Size);
  ByteView r(settings_.Data(), MsoSettingsRecord::kSize);

  for (int i = 0; i < 2; ++i) {
    r.SetU32(MsoSettings::kAuxWords + 4 * static_cast<std::size_t>(i), encoder.GetAuxA(i));
    r.SetU32(MsoSettings::kAuxWords + 8 + 4 * static_cast<std::size_t>(i), encoder.GetAuxB(i));
  }

  // Trigger mode.
  const uint32_t m = in.U32(0);
  SetBits(r, 0, 1u << 10, m != 0x10000);
  SetBits(r, 64, (1u << 31) | 1u, m == 0x20000);
  SetBits(r, 32, 1u << 29, m == 0);
  r.SetU8(34, m == 2 ? 2 : 0);
  if (m == 0) {
    r.SetU16(48, in.U16(12));
    r.SetU32Bits(32, 0x7u, in.U32(8) & 7u);
    SetBits(r, 64, 1u, in.U32(4) == 0);
    SetBits(r, 64, 2u, in.U32(4) == 1);
  } else if (m == 0x20000) {
    r.SetU32Bits(32, 0x7u, 0x4u);
  }

  r.SetU32(72, r.U32(72) | 0x00FFFFFFu);
  if ((status.U32(0) & 0x3000u) == 0x3000u) {
    SetPodDac(0, static_cast<uint32_t>(encoder.GetThreshold(0)));
    SetPodDac(1, static_cast<uint32_t>(encoder.GetThreshold(1)));
  }

  // Rates: periods against the 250 MHz scope clock, and the interleave
  // factor of rates above it.
  const uint32_t r0 = analog.U32(MsoAnalog::kRateLow);
  const uint32_t r1 = analog.U32(MsoAnalog::kScopeRateLow);
  const uint32_t scopePeriod = ScopeDivider(r1);
  r.SetU32(4, scopePeriod);
  r.SetU32(132, ScopeDivider(r0));
  SetBits(r, 0, 1u << 26, r1 != 0 && r1 <= kScopeClock);
  const uint32_t k = static_cast<uint32_t>(r0 / kScopeClock);
  SetBits(r, 0, 1u << 11, k == 2 || k == 8);
  SetBits(r, 0, 1u << 12, k == 4 || k == 8);

  // Channels: bits 0..15 analog, 16..19 the logic groups.
  const uint32_t c = analog.U32(MsoAnalog::kChannelMask);
  SetBits(r, 0, 1u << 13, true);
  r.SetU32Bits(0, 0xF0000000u, ((c >> 16) & 0xFu) << 28);
  if (c & 0xFFFFu) {
    SetBits(r, 32, 1u << 14, false);
    r.SetU8Bits(116, 0x0F, (c & 0xFF00u) ? 15 : 3);
  } else {
    SetBits(r, 32, 1u << 14, true);
    SetBits(r, 0, (1u << 11) | (1u << 12), false);
    r.SetU32(132, scopePeriod);
  }
  if (c < 0x10000u) {
    SetBits(r, 32, 1u << 15, true);
    r.SetU32(4, r.U32(132));
  } else {
    SetBits(r, 32, 1u << 15, false);
  }

  SetBits(r, 0, 1u << 4, in.U32(32) != 0);
  r.SetU32Bits(0, 0x1Fu << 16, (in.U32(24) & 0x1Fu) << 16);
  r.SetU32(28, in.U32(28));
  r.SetU64(16, uint64_t{in.U32(68)} | (uint64_t{in.U32(72)} << 8) | (uint64_t{in.U32(76)} << 16) |
                   (uint64_t{in.U32(80)} << 24));

  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t at = 8 + 2 * i;
    uint16_t v = r.U16(at);
    v = static_cast<uint16_t>(in.U8(48 + i) == 0 ? (v | 0x10) : (v & ~0x10));
    v = static_cast<uint16_t>((v & ~0x60) | ((in.U8(44 + i) & 3) << 5));
    v = static_cast<uint16_t>((v & ~0xC000) | ((in.U8(36 + i) & 3) << 14));
    v = static_cast<uint16_t>((v & ~0xF) | (in.U8(40 + i) & 0xF));
    r.SetU16(at, v);
    r.SetU16(56 + 2 * i, in.U16(52 + 4 * i));
  }

  SetBits(r, 32, 1u << 28, (workMode_ & 1u) != 0);
  if (DdrFlag() != 0) {
    SetBits(r, 64, 1u, true);
    r.SetU32Bits(0, 0x1Fu << 16, 1u << 16);
    r.SetU32Bits(32, 0xE0003000u, 0xE0000000u);
  } else {
    SetBits(r, 32, (1u << 12) | (1u << 30) | (1u << 31), false);
  }
}

}  // namespace zqparams
