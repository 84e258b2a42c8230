#pragma once

#include <QtGlobal>

// The choices of one data-generator or pattern-generator export, filled on
// the GUI thread from the export wizard and copied into the conversion
// thread. Times are picoseconds on the capture's time axis. An in-memory
// record only: it never goes to a file.
struct DG_EXPORT_OPTION {
  quint64 startTime = 0;
  quint64 endTime = ~quint64(0);
  quint64 workFrequency = 0;  // Hz, the generator's output clock
  // Output time per source time: sample rate / workFrequency when the
  // waveform is slowed down, otherwise exactly 1.
  double speedRatio = 1.0;
  qint32 channelCount = 16;
  qint32 resourceLimit = 0;     // in the writer's counting unit; 0 = none
  qint32 idleThresholdUs = -1;  // -1 = no idle compression
  quint8 repeatOutput = 0;
  quint8 timestampMode = 0;
  quint8 podBHighRate = 0;
  qint32 remapOffset = 0;  // 0, 32, 64 or 96 (binary waveform files only)
  qint32 modelCode = 0;
};

// What a writer converted: the first and last source records and their
// time stamps.
struct DG_CONVERT_INFO {
  quint64 startTime = 0;
  quint64 endTime = 0;
  quint64 startIndex = 0;
  quint64 endIndex = 0;
};
