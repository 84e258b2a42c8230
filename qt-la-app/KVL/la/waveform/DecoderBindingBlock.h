#pragma once

#include <QtGlobal>

class zQDataStream;

// The channel assignment of a decoder bound to a protocol row, as a page
// file's waveform section stores it after the row's binding mark. All
// fields travel big-endian through the page stream; the two last fields
// came with later section versions.
struct DecoderBindingBlock {
  static constexpr int kExtraWords = 32;
  static constexpr int kMapWords = 256;

  qint16 channelMapWord = 0;
  qint64 setting = 0;
  qint32 extraPairs[kExtraWords] = {};
  qint32 channelMap[kMapWords] = {};
  qint64 channelsUsed = 0;
  qint32 configFlags = 0;

  // Always the newest layout.
  void Write(zQDataStream& stream) const;
  // The layout of the given section version; false (and this record left
  // unchanged) when the stream ran short or failed.
  bool Read(zQDataStream& stream, int sectionVersion);
};
