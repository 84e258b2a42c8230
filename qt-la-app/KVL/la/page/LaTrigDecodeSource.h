#pragma once
// The decoder table of an LA page's waveform area as the protocol trigger
// pages see it: one entry per label row (name, kind, decoder plug-in name)
// and the configuration of a row's decoder.
#include "trigger/protocol/TrigDecodeSource.h"

class WaveformArea;

class LaTrigDecodeSource : public TrigDecodeSource {
 public:
  explicit LaTrigDecodeSource(WaveformArea* area) : area_(area) {}

  int DecoderEntryCount() const override;
  TrigDecoderEntry DecoderEntryAt(int index) const override;
  bool DecoderConfigAt(int index, unsigned char* out) const override;

 private:
  WaveformArea* area_;
};
