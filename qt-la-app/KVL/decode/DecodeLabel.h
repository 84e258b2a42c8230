#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// The fields of a page label that the decoder host reads: the waveform
// area's label record supplies them.
struct DecodeLabel {
  enum Kind { Empty = -1, Channel = 0, Bus = 1, DecoderRow = 2 };

  QByteArray name;  // at most 31 bytes are passed on
  int kind = Empty;
  QVector<int> channels;  // one per bit, bit 0 first
  int decoderIndex = -1;
  quint32 colourIndex = 0;
  int displayFormat = 0;
};

// The page's cursor times in picoseconds, cursor A first; the trigger
// cursor T is entry 'T' - 'A'.
struct DecodeTimeMarks {
  static constexpr int kCursorCount = 26;
  static constexpr int kTrigger = 'T' - 'A';
  qint64 cursor[kCursorCount] = {};
};
