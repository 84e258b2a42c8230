#pragma once

#include <QString>
#include <memory>

#include "dso/link/IDsoDevice.h"
#include "dso/link/StackDso.h"

namespace DsoStackV2 {

// A first-generation driver serving as a device of the generic stack: it
// owns the driver, turns device operations into driver calls, keeps its own
// state and hands out the driver's waveform buffer as a waveform set.
class LegacyDsoAdapter : public IDsoDevice {
 public:
  LegacyDsoAdapter(StackDso* driver, int brand);
  ~LegacyDsoAdapter() override;

  bool Open(const DsoOpenSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return driver_ && connected_; }
  QString ModelName() const override { return modelName_; }
  int ChannelCount() const override { return driver_ ? driver_->GetChannelCount() : 0; }
  int Brand() const override { return brand_; }
  bool SetupCapture(const DsoCaptureSetup& setup) override;
  int PollState() override;
  bool Stop() override;
  bool ReadWaveforms(DsoWaveformSet& waveforms) override;
  int64_t SampleRate() const override { return driver_ ? driver_->GetSampleRate() : 0; }
  int LastError() const override { return lastError_; }
  QString ErrorText() const override;

  int State() const { return state_; }
  int TriggerFlags() const { return triggerFlags_; }
  StackDso* Driver() const { return driver_.get(); }

 protected:
  // One scale row from the driver's channel queries.
  void FillChannelScale(DsoWaveformSet& waveforms, int channel) const;
  // The driver armed with the requested rate and position (arm mode 1).
  bool armThroughDriver(const DsoCaptureSetup& setup);

  std::unique_ptr<StackDso> driver_;
  int brand_ = 0;
  QString modelName_;
  bool connected_ = false;
  int lastError_ = 0;
  bool setUp_ = false;
  int state_ = DsoStateIdle;
  int triggerFlags_ = 0;
};

}  // namespace DsoStackV2
