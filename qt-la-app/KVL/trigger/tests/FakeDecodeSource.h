#pragma once
// A fixed decoder table for the protocol page tests: each entry's
// configuration is 1952 bytes of its index + 1.
#include <QVector>
#include <cstring>

#include "trigger/protocol/TrigDecodeSource.h"

class FakeDecodeSource : public TrigDecodeSource {
 public:
  int DecoderEntryCount() const override { return entries.size(); }
  TrigDecoderEntry DecoderEntryAt(int index) const override { return entries.value(index); }
  bool DecoderConfigAt(int index, unsigned char* out) const override {
    if (index < 0 || index >= entries.size()) return false;
    std::memset(out, index + 1, kDecoderConfigSize);
    return true;
  }
  QVector<TrigDecoderEntry> entries;
};
