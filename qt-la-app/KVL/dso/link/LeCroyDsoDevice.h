#pragma once

#include <QString>

#include "dso/link/ScpiDsoDevice.h"

// LeCroy (Teledyne LeCroy) oscilloscopes: edge trigger on EX10, a single
// trigger mode per capture, the waveform descriptor read through INSPECT?,
// signed 8-bit blocks per channel.
class LeCroyDsoDevice : public ScpiDsoDevice {
 public:
  LeCroyDsoDevice() : ScpiDsoDevice(6) {}

  bool Matches(const QString& idn) override;
  bool ProbeInstrument() override;
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  bool ArmSingle() override;
  bool Stop() override { return IsOpen() && SendCommand("STOP"); }
  int PollState() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;

  // The number of an INSPECT? answer ("NAME : \"12.5\""): the text after
  // the last colon, trimmed, without double quotes.
  static bool ParseInspectAnswer(const QString& answer, double& value);

 private:
  bool inspect(int channel, const char* name, double& value);
  bool readChannel(int index, int points, DsoWaveformSet& waveforms);

  int recordLength_ = 0;
};
