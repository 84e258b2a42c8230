#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "dso/link/ScpiDsoDevice.h"

// GW Instek oscilloscopes on a COM port: edge trigger on EXT, :SING per
// capture, 16-bit big-endian memory blocks per channel, each maybe led by
// an 8-byte header with the sample period. Commands end in CR LF.
class GwInstekDsoDevice : public ScpiDsoDevice {
 public:
  // The serial link runs at 38400 baud: deeper records take too long.
  static constexpr int kMaxRecordLength = 1000000;

  GwInstekDsoDevice() : ScpiDsoDevice(3) {}

  bool Matches(const QString& idn) override;
  IDsoTransport* CreateTransport() override;
  bool UsesByteSamples() const override { return false; }
  bool ProbeInstrument() override;
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  bool ArmSingle() override { return ArmWith(":SING\r\n"); }
  bool Stop() override { return IsOpen() && SendCommand(":STOP\r\n"); }
  int PollState() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;

  // Turns count bytes of one memory block in buffer into host-order 16-bit
  // samples at its start: the number of samples (0 when none). A header of
  // 8 bytes (or a "Sampling Period," line in the preamble) gives the
  // sample period in seconds, left as it was when there is none.
  static int64_t DecodeBlock(uint8_t* buffer, int64_t count, int points, const QByteArray& preamble,
                             double& samplePeriod);

 private:
  bool readChannel(int index, int points, DsoWaveformSet& waveforms);

  int recordLength_ = 0;
  double samplePeriod_ = 0;
};
