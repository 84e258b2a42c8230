#pragma once

#include <QString>

#include "dso/link/StackDso.h"

// The first-generation driver of the maker's own oscilloscopes (brand 1).
// It talks through the maker's instrument library ("ZqVisa64", else the
// older "ZqTS2KVisa64") with the instrument's own command set; samples are
// 16-bit. Most of its state is program-wide (ZqDsoStore): one such
// instrument is in use at a time. The trigger position is in percent of the
// record.
class ZqDso : public StackDso {
 public:
  ZqDso();
  ~ZqDso() override;

  bool Disconnect() override;
  bool Connect(QString address, int mode) override;
  bool ConnectIp(quint32 ipv4, int mode) override;
  bool ConnectAny() override;
  bool CheckConnection() override;
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  qint64 SetSampleRate(qint64 samplesPerSecond) override;
  qint64 GetSampleRate() override;
  double GetSamplePeriod() override;
  int SetVoltsPerDiv(int ch, int value) override;
  int GetVoltsPerDiv(int ch) override;
  bool SetCoupling(int ch, bool acCoupling) override;
  int GetCoupling(int ch) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  int GetBandwidthLimit(int ch) override;
  bool SetTriggerPosition(double* position) override;
  double GetTriggerPosition() override;
  bool SetTrigForStack(DsoArmSettings* settings) override;
  bool ReadWaveforms() override;
  void SetWaveformRead(bool read) override { waveformRead_ = read; }
  bool IsWaveformRead() override { return waveformRead_; }
  void* AllocateBuffer(int channels, int length) override;
  void* GetChannelData(int ch) override;
  int GetChannelCount() override;
  int GetRecordLength(bool current) override;
  bool SetRecordLength(int length) override;
  qint64 TimeToSampleIndex(double seconds) override;
  bool Stop() override;
  bool ClearWaveformRead() override;
  bool GetModelName(QString* out) override;
  bool GetModelNumber(int* out) override;
  bool GetModelInfo(DsoModelInfo* out) override;
  double GetChannelOffset(int ch) override;
  double GetChannelGain(int ch) override;
  double GetChannelZero(int ch) override;
  bool SetChannelOffset(int ch, double value) override;
  bool SetChannelGain(int ch, double value) override;
  bool SetChannelZero(int ch, double value) override;
  int GetSampleFormat() override { return sampleFormat_; }
  bool SetSampleFormat(int format) override;
  int GetSampleSize() override;
  uint32_t GetChannelMask(int ch) override;
  bool SetChannelMask(uint32_t mask) override;
  int GetLastError() override { return lastError_; }
  double GetChannelVerticalOffset(int ch) override;
  bool SetChannelVerticalOffset(int ch, double volts) override;
  void SelectRecordLength(int index) override;
  int GetProbeFactor(int ch, bool x10) override;
  void SetProbeFactor(int ch, int factor) override;
  int GetHostSetup() override;
  void SetHostSetup(int value) override;
  int GetMeasurement(int ch, int kind) override;
  int GetChannelPosition(int ch, int requested) override;
  void ComputeMinMax() override;
  bool SendCommand(const char* command) override;
  bool ReadResponse(char* buffer, int size) override;

  // The connected instrument is one of the two row-9 models the generic
  // stack accepts.
  bool IsSupportedModel() const;
  bool LibraryNotReady() const { return libraryNotReady_; }
  void SetAllowSecondLibrary(bool allow) { allowSecondLibrary_ = allow; }
  int HardwareId() const { return hardwareId_; }
  int ModelIndex() const;
  // How long an arm may keep toggling RUNSTOP before it gives up.
  static constexpr int kArmStopLimitMs = 10000;

 private:
  bool connectLibrary();
  bool bindFirst();
  bool bindSecond();
  void closeLibrary();
  void refreshProbeFactor(int ch);
  void allocateForModel();
  bool query(const char* command);
  QByteArray identifyModelText();
  bool armCallback();
  int triggerStateCallback();
  bool acquisitionDoneCallback();
  void readCallback();
  const DsoModelInfo* model() const;

  double offset_[kMaxChannels] = {};
  double gain_[kMaxChannels] = {};
  double zero_[kMaxChannels] = {};
  double verticalOffset_[kMaxChannels] = {};
  double probeAttenuation_[kMaxChannels] = {};
  double triggerOffset_ = 0;
  double baseDelay_ = 4.5e-8;
  const int64_t* rates_ = nullptr;
  int sampleFormat_ = 2;
  uint32_t channelMask_ = 0;
  int lastError_ = 0;
  int hardwareId_ = 0;
  int modelIndex_ = -1;
  bool libraryNotReady_ = false;
  bool allowSecondLibrary_ = true;
  bool waveformRead_ = false;
  int32_t xOffset_ = 0;  // picoseconds, of the last read
};
