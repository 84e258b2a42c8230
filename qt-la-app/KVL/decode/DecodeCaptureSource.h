#pragma once

#include <QtGlobal>

// What the decoder host reads of a page's captured data: time stamps in
// picoseconds (one per record, ascending) and each record's sample bytes
// (channel c is bit c mod 8 of byte c div 8). The waveform area's sample
// store implements it; tests use a synthetic capture.
class DecodeCaptureSource {
 public:
  virtual ~DecodeCaptureSource() = default;

  virtual qint64 RecordCount() const = 0;
  virtual quint64 TimeStampAt(qint64 index) const = 0;
  // BytesPerSample() bytes.
  virtual const uchar* SampleAt(qint64 index) const = 0;
  virtual int BytesPerSample() const = 0;

  // Around a decode: a file-backed store maps its lists here.
  virtual void BeginAccess() {}
  virtual void EndAccess() {}
};
