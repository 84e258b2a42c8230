#pragma once

#include <QString>
#include <cstdint>

#include "dso/link/DsoCaptureSetup.h"
#include "dso/link/DsoOpenSettings.h"
#include "dso/link/DsoSetupReport.h"
#include "dso/link/DsoState.h"
#include "dso/link/DsoWaveformSet.h"

// One bench oscilloscope stacked beside a logic-analyzer capture. The
// session opens it, and for each capture sets it up, runs the user flow's
// phases, arms it, polls it until it has triggered and reads its waveforms.
class IDsoDevice {
 public:
  virtual ~IDsoDevice() = default;
  virtual bool Open(const DsoOpenSettings& settings) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual QString ModelName() const = 0;
  virtual int ChannelCount() const = 0;
  virtual int ProbedChannelCount() const { return ChannelCount(); }
  virtual int Brand() const = 0;
  virtual bool SetupCapture(const DsoCaptureSetup& setup) = 0;
  virtual int PollState() = 0;
  virtual bool Stop() = 0;
  virtual bool ReadWaveforms(DsoWaveformSet& waveforms) = 0;
  virtual int64_t SampleRate() const = 0;
  // Phases: 0 "init", 1 "waitCapture", 2 "readData".
  virtual void RunUserFlow(int) {}
  virtual void FinishCapture() {}
  virtual bool IsSetUp() const { return false; }
  virtual bool ArmSingle() { return true; }
  virtual bool HasSetupReport() const { return false; }
  virtual bool GetSetupReport(DsoSetupReport& report) const {
    report = DsoSetupReport();
    return false;
  }
  virtual int LastError() const = 0;
  virtual QString ErrorText() const = 0;
};
