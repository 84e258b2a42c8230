#pragma once

#include <QString>
#include <QStringList>

#include "dso/link/ScpiDsoDevice.h"

// Rohde & Schwarz and HAMEG oscilloscopes (RTB, RTM, RTA, RTO, HMO): edge
// trigger on the external analog input, :SINGle per capture, unsigned 8-bit
// blocks per channel. Every command ends in a line feed.
class RohdeHamegDsoDevice : public ScpiDsoDevice {
 public:
  explicit RohdeHamegDsoDevice(int brand) : ScpiDsoDevice(brand) {}

  bool Matches(const QString& idn) override;
  bool ProbeInstrument() override;
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  bool ArmSingle() override { return ArmWith(":SINGle\n"); }
  bool Stop() override { return IsOpen() && SendCommand(":STOP\n"); }
  int PollState() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;

  QString TriggerPrefix() const { return triggerPrefix_; }
  QString FormatCommand() const { return formatCommand_; }
  static QStringList TriggerPrefixes(int variant);
  static QStringList FormatCommands(int variant);
  // The ":CHANnel1:DATA:HEADer?" answer: start and stop time and points;
  // false with fewer than three fields or no points.
  // The count offset of a channel with Y origin and increment: sample codes
  // for HAMEG; for Rohde & Schwarz the same level in microvolts, since the
  // page draws those records as (code - 128) * gain + countOffset / 1000 +
  // levelOffset, the legacy driver's meaning, and both routes must draw the
  // same millivolts.
  static double CountOffset(int brand, double origin, double increment);
  static bool ParseDataHeader(const QString& answer, double& start, double& stop, int& points);

 private:
  bool readChannel(int index, int points, DsoWaveformSet& waveforms);

  QString triggerPrefix_;
  QString formatCommand_;
  int recordLength_ = 0;
};
