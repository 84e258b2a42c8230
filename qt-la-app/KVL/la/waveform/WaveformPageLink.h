#pragma once

#include <QString>
#include <QtGlobal>

// What the waveform area asks of the page and its capture controller: the
// page implements it (the LA page through its capture controller); an area
// without a page answers as a demo with no sample rate.
class WaveformPageLink {
 public:
  virtual ~WaveformPageLink() = default;
  virtual bool IsCapturing() const = 0;
  virtual bool IsDemoMode() const = 0;
  virtual bool IsStateMode() const = 0;
  virtual qint64 PeakSampleRate() const = 0;
  virtual qint64 SampleRate() const = 0;
  // Highest sample rate of the page's device, Hz.
  virtual qint64 MaxSampleRate() const = 0;
  virtual int ModelCode() const = 0;
  // Index into the trigger type names.
  virtual int TriggerType() const = 0;
  virtual QString TriggerTypeName(int type) const = 0;
  // Trigger condition of a channel: 0 or 1 a level, 2 don't care, 3 to 5 the
  // three edge conditions.
  virtual int TriggerCode(int channel) const = 0;
};
