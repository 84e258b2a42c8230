#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "dso/link/DsoCaptureSetup.h"
#include "dso/link/DsoChannelWaveform.h"
#include "dso/link/DsoOpenSettings.h"
#include "dso/link/IDsoDevice.h"

// The generic route's oscilloscope for the capture controller: opens the
// brand's device, and per capture arms it, polls it while the analyzer
// runs (giving up on it a little over two seconds after the capture was
// stopped, or at once when the user interrupts) and copies its waveforms
// into the controller's channel table. Every operation checks for an open
// device, so any may be called in any state.
class DsoStackSession {
 public:
  // Milliseconds since the Unix epoch; tests replace it.
  using Clock = std::function<int64_t()>;
  static constexpr int64_t kForcedWaitMs = 2000;

  DsoStackSession();
  ~DsoStackSession();
  DsoStackSession(const DsoStackSession&) = delete;
  DsoStackSession& operator=(const DsoStackSession&) = delete;

  bool Open(const DsoOpenSettings& settings);
  void Close();
  bool IsOpen() const;
  int ChannelCount() const;
  int ProbedChannelCount() const;
  QString ModelName() const;
  int64_t SampleRate() const;
  QString ErrorText() const { return errorText_; }
  int ErrorCode() const { return errorCode_; }
  QString DeviceErrorText() const;
  bool Arm(const DsoCaptureSetup& setup);
  int PollTrigger(bool force);
  bool IsArmed() const { return stage_ == DsoStateArmed; }
  bool IsTriggered() const { return stage_ == DsoStateTriggered; }
  bool ReadWaveform(DsoChannelWaveform* table, int count);
  bool Stop();
  int Stage() const { return stage_; }

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Tests hand in a device of their own instead of the brand's.
  void SetDeviceFactory(std::function<IDsoDevice*(int)> factory) { factory_ = std::move(factory); }

 private:
  void dropDevice(bool close);

  IDsoDevice* device_ = nullptr;
  int stage_ = DsoStateIdle;
  int64_t forcedWaitStart_ = 0;
  bool waitFlowRun_ = false;
  bool readFlowRun_ = false;
  int errorCode_ = 0;
  QString errorText_;
  Clock clock_;
  std::function<IDsoDevice*(int)> factory_;
};
