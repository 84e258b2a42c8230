#pragma once

#include <QtGlobal>

// What the waveform area reads of the live worker of a streaming capture
// (the capture controller owns the worker; the area only polls it for the
// controller's live data-ready poll).
class WaveformLiveWorker {
 public:
  static constexpr int kStateEnding = 4;

  virtual ~WaveformLiveWorker() = default;
  virtual bool IsRunning() const = 0;
  virtual int State() const = 0;
  // The worker's waveform ring: positions wrap at its size.
  virtual qint64 RingWritePosition() const = 0;
  virtual qint64 RingReadPosition() const = 0;
  virtual qint64 RingSize() const = 0;
  virtual quint32 RingFlags() const = 0;  // bit 0: data ready
  virtual bool BothStopFlagsSet() const = 0;
  virtual bool EndFlag() const = 0;
  virtual bool IsIdle() const = 0;
};
