#pragma once

#include <QtGlobal>

// One stacked oscilloscope channel handed over by the oscilloscope link (a
// pointer and a count, released by the link): an in-process record, never
// stored. All three scale fields zero means there is no waveform.
struct DsoStackRecord {
  double yOrigin = 0;
  double yReference = 0;
  double yIncrement = 0;  // volts, or millivolts for the 8-bit and millivolt types
  double offsetTerm = 0;
  qint32 gain = 1;        // probe factor
  qint16 probeFlags = 0;  // bit 0: current probe
  qint64 dataSize = 0;    // bytes
  qint32 triggerIndex = 0;
  qint64 sampleInterval = 0;  // ps
  const void* data = nullptr;
  // 0, 1: 16-bit volts; 3: 16-bit signed millivolts; 9: double volts;
  // 2, 4, 5, 6, 8: 8-bit millivolts around 128 + origin; 7: 8-bit millivolts around 128.
  qint32 dataType = 0;
  quint32 dataFlags = 0;  // bit 1: 16-bit samples are signed

  bool HasWaveform() const {
    return data && dataSize > 0 && sampleInterval > 0 && (yOrigin != 0 || yReference != 0 || yIncrement != 0);
  }
  qint64 SampleCount() const;
  bool IsMillivolts() const { return dataType != 0 && dataType != 1 && dataType != 9; }
  // Raw sample i minus the type's origin, times the increment, plus the reference.
  double Scaled(qint64 i) const;
};
