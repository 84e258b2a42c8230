#pragma once

#include <QString>
#include <QStringList>

#include "dso/link/ScpiDsoDevice.h"

// Tektronix oscilloscopes (TDS, MDO, MSO, DPO): edge trigger on the AUX or
// EXT input (a channel when neither is accepted), one sequence per capture,
// RIBINARY blocks read channel by channel with CURVE?.
class TekDsoDevice : public ScpiDsoDevice {
 public:
  TekDsoDevice() : ScpiDsoDevice(8) {}

  bool Matches(const QString& idn) override;
  bool ProbeInstrument() override;
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  bool ArmSingle() override;
  bool Stop() override;
  int PollState() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;

  QString TriggerSource() const { return triggerSource_; }
  QString TriggerPrefix() const { return triggerPrefix_; }
  // The trigger prefixes in the order the stored model line tries them.
  static QStringList TriggerPrefixes(int variant);

 private:
  bool readChannel(int index, DsoWaveformSet& waveforms);

  int recordLength_ = 0;
  double triggerPosition_ = 50.0;
  QString triggerSource_;
  QString triggerPrefix_;
};
