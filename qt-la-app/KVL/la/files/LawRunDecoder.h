#pragma once

#include <QtGlobal>

class WfmDataStore;

// The sample encodings of a legacy LAW file's waveform block, turned into
// the runs of a store of 64-bit records: the first value at time 0, a
// record wherever the value changes (when the time advances), and a
// closing record with the last value at the end. Time advances by the
// run length times the sample clock in picoseconds and saturates instead
// of wrapping.
class LawRunDecoder {
 public:
  LawRunDecoder(WfmDataStore* store, quint64 clockPs) : store_(store), clockPs_(clockPs) {}

  // Encoding 0: `dataWidth / sampleWidth` samples of sampleWidth bits per
  // 64-bit word, the first in the low bits. Widths 1 to 64.
  void DecodePackedSamples(const uchar* data, qint64 length, int dataWidth, int sampleWidth);
  // Encoding 2: 36-bit values in records of two or three words.
  void DecodeRuns36(const uchar* data, qint64 length);
  // Encoding 3: 8-bit values in records of one to four 32-bit units.
  void DecodeRuns8(const uchar* data, qint64 length);
  // Encoding 4: 32-bit values in records of one to three words.
  void DecodeRuns32(const uchar* data, qint64 length);
  // Encoding 5: 16-bit paired runs; its time axis starts where the first
  // record's A run ends.
  void DecodePairedRuns16(const uchar* data, qint64 length);

 private:
  void Begin(quint64 value);
  void Run(quint64 value, quint64 clocks);
  void Finish();
  void Append(quint64 time, quint64 value);

  WfmDataStore* store_;
  quint64 clockPs_;
  quint64 time_ = 0;
  quint64 last_ = 0;
  quint64 origin_ = 0;  // subtracted from every time appended after the first
  bool started_ = false;
};
