#pragma once

#include <cstdint>

#include "PluginConfig.h"

// The SafeSPI settings inside the plug-in's configuration record: the
// settings word, the colour word, the four channels and the marks. Getters
// apply the read-as-0 rules of the stored fields; setters store masked.
class SafeSpiSettings {
 public:
  explicit SafeSpiSettings(PluginConfig* cfg) : cfg_(cfg) {}

  uint32_t Word() const { return uint32_t(cfg_->settings[0].first); }

  int From() const { return int(Field(0, 4)); }
  int To() const { return int(Field(4, 4)); }
  // 0 Auto, 1 32 Bit, 2 48 Bit.
  int FrameLength() const { return Field(8, 2) == 3 ? 0 : int(Field(8, 2)); }
  // 0 out-of-frame, 1 in-frame, 2 Auto.
  int Mode() const { return Field(10, 2) == 3 ? 0 : int(Field(10, 2)); }
  bool FixedFrame() const { return Field(12, 1); }
  int SlaveAddress() const { return Field(13, 3) > 4 ? 0 : int(Field(13, 3)); }
  bool CsActiveHigh() const { return Field(16, 1); }
  bool Cpol() const { return Field(17, 1); }
  bool VerifyCrc() const { return Field(18, 1); }
  bool ZeroMisoNoResponse() const { return Field(19, 1); }
  bool DecodeFrTyp() const { return Field(20, 1); }
  // false MOSI, true MISO.
  bool DataLineMiso() const { return Field(21, 1); }
  bool BothDirections() const { return Field(22, 1); }
  bool CheckTiming() const { return Field(23, 1); }

  void SetFrom(int v) { SetField(0, 4, uint32_t(v)); }
  void SetTo(int v) { SetField(4, 4, uint32_t(v)); }
  void SetFrameLength(int v) { SetField(8, 2, uint32_t(v)); }
  void SetMode(int v) { SetField(10, 2, uint32_t(v)); }
  void SetFixedFrame(bool v) { SetField(12, 1, v); }
  void SetSlaveAddress(int v) { SetField(13, 3, uint32_t(v)); }
  void SetCsActiveHigh(bool v) { SetField(16, 1, v); }
  void SetCpol(bool v) { SetField(17, 1, v); }
  void SetVerifyCrc(bool v) { SetField(18, 1, v); }
  void SetZeroMisoNoResponse(bool v) { SetField(19, 1, v); }
  void SetDecodeFrTyp(bool v) { SetField(20, 1, v); }
  void SetDataLineMiso(bool v) { SetField(21, 1, v); }
  void SetBothDirections(bool v) { SetField(22, 1, v); }
  void SetCheckTiming(bool v) { SetField(23, 1, v); }

  // 0 CS, 1 SCK, 2 MOSI, 3 MISO: the low 16 bits of the channel entry.
  int Channel(int index) const;
  void SetChannel(int index, int channel);
  // Colour nibbles: 0 Address, 1 Control, 2 Data, 3 Status, 4 Information;
  // 8..15 go to the second colour word.
  int Colour(int index) const;
  void SetColour(int index, int value);

  bool Initialised() const { return (cfg_->optionBits & 1) != 0; }
  void SetInitialised() { cfg_->optionBits = 1; }
  void SetAccepted(bool on) { cfg_->dialogResult = on ? 1 : 0; }
  bool Accepted() const { return cfg_->dialogResult != 0; }

  // The defaults of DefaultSettings and of the dialog's Default button.
  void ApplyDefaults();

 private:
  uint32_t Field(int shift, int bits) const { return (Word() >> shift) & ((1u << bits) - 1); }
  void SetField(int shift, int bits, uint32_t value);

  PluginConfig* cfg_;
};
