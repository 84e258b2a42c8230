#pragma once
// What the protocol trigger pages need of a logic-analyzer page's decoder
// table: its entries (label name, kind, decoder name) and a decoder's
// configuration record. The waveform area provides it (it lives above this
// library, so the pages see only this interface); tests give a fixed table.
#include <QString>

struct TrigDecoderEntry {
  QString labelName;
  int kind = -1;  // 2 = a decoder label
  QString decoderName;
};

class TrigDecodeSource {
 public:
  static constexpr int kDecoderConfigSize = 1952;
  static constexpr int kDecoderKind = 2;

  virtual ~TrigDecodeSource() = default;
  virtual int DecoderEntryCount() const = 0;
  virtual TrigDecoderEntry DecoderEntryAt(int index) const = 0;
  // Copies the 1952-byte configuration of the entry's decoder; false when
  // the entry has none.
  virtual bool DecoderConfigAt(int index, unsigned char* out) const = 0;
};
