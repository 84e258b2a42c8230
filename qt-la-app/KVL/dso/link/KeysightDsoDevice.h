#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "dso/link/ScpiDsoDevice.h"

// Agilent and Keysight oscilloscopes (InfiniiVision and Infiniium): edge
// trigger on EXT or AUX, one :SINGle per capture, BYTE blocks per channel,
// unsigned when the instrument accepts it, signed and converted otherwise.
class KeysightDsoDevice : public ScpiDsoDevice {
 public:
  explicit KeysightDsoDevice(int brand) : ScpiDsoDevice(brand) {}

  bool Matches(const QString& idn) override;
  bool ProbeInstrument() override;
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  bool ArmSingle() override { return ArmWith(":SINGle"); }
  bool Stop() override { return IsOpen() && SendCommand(":STOP"); }
  int PollState() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;

  QString TriggerSource() const { return triggerSource_; }
  int StatusMethod() const { return statusMethod_; }
  bool UnsignedAccepted() const { return unsignedAccepted_; }
  // Sweep candidates and trigger sources in the model line's order.
  static QStringList SweepCandidates(int variant);
  static QStringList TriggerSources(int variant);

 private:
  bool readRecordPoints(int& points);
  bool readChannel(int index, int recordPoints, DsoWaveformSet& waveforms);

  QString triggerSource_;
  int statusMethod_ = 0;
  int recordLength_ = 0;
  uint32_t displayedMask_ = 0;
  bool unsignedAccepted_ = false;
  bool unsignedNoteWritten_ = false;
};
