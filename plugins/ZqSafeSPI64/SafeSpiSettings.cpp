#include "SafeSpiSettings.h"

void SafeSpiSettings::SetField(int shift, int bits, uint32_t value) {
  const uint32_t mask = ((1u << bits) - 1) << shift;
  cfg_->settings[0].first = int32_t((Word() & ~mask) | ((value << shift) & mask));
}

int SafeSpiSettings::Channel(int index) const {
  if (index < 0 || index > 3) return 0;
  const int32_t v = index % 2 == 0 ? cfg_->channelMap[index / 2].first : cfg_->channelMap[index / 2].second;
  return int(uint32_t(v) & 0xFFFF);
}

void SafeSpiSettings::SetChannel(int index, int channel) {
  if (index < 0 || index > 3) return;
  const int32_t v = int32_t(uint32_t(channel) & 0xFFFF);
  if (index % 2 == 0)
    cfg_->channelMap[index / 2].first = v;
  else
    cfg_->channelMap[index / 2].second = v;
}

int SafeSpiSettings::Colour(int index) const {
  if (index < 0 || index > 15) return 0;
  const uint32_t word = uint32_t(index < 8 ? cfg_->settings[0].second : cfg_->settings[1].first);
  return int((word >> (4 * (index % 8))) & 0xF);
}

void SafeSpiSettings::SetColour(int index, int value) {
  if (index < 0 || index > 15) return;
  int32_t& word = index < 8 ? cfg_->settings[0].second : cfg_->settings[1].first;
  const int shift = 4 * (index % 8);
  word = int32_t((uint32_t(word) & ~(0xFu << shift)) | (uint32_t(value & 0xF) << shift));
}

void SafeSpiSettings::ApplyDefaults() {
  for (int k = 0; k < 4; ++k) SetChannel(k, k);
  SetFrom(0);
  SetTo(0);
  const int colours[5] = {0, 1, 3, 4, 5};
  for (int k = 0; k < 5; ++k) SetColour(k, colours[k]);
  SetFrameLength(0);
  SetMode(2);
  SetFixedFrame(false);
  SetSlaveAddress(0);
  SetCsActiveHigh(false);
  SetCpol(false);
  SetVerifyCrc(true);
  SetZeroMisoNoResponse(false);
  SetDecodeFrTyp(false);
  SetDataLineMiso(false);
  SetBothDirections(true);
  SetCheckTiming(true);
  SetAccepted(true);
}
