#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

#include "dso/link/StackDso.h"
#include "zqplatform/SerialPort.h"

// The first-generation driver of GW Instek oscilloscopes (brand 3), over a
// COM port it drives itself: SCPI ending in CR LF, several commands in one
// write. The instrument is found by asking the configured COM ports for
// their identity; its model's kind chooses one of four dialects. The link
// gives no usable trigger status, so a capture counts as done once the time
// the screen takes (ten divisions) has passed since arming. Samples are
// 16-bit signed; the sample rate is kept as ten times the samples per
// second, the way the capture side of this brand expects it.
class GwDso : public StackDso {
 public:
  static constexpr int kBaud = 38400;
  static constexpr int kReadTimeoutMs = 1000;
  // Milliseconds of a clock that only goes forward.
  using Clock = std::function<uint64_t()>;

  GwDso();
  ~GwDso() override;

  bool Connect(QString, int) override { return ConnectAny(); }
  bool ConnectIp(quint32, int) override { return ConnectAny(); }
  bool ConnectAny() override;
  bool CheckConnection() override;
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  qint64 SetSampleRate(qint64 rate) override;
  qint64 GetSampleRate() override { return sampleRate_; }
  double GetSamplePeriod() override { return samplePeriod_; }
  bool SetCoupling(int ch, bool acCoupling) override;
  int GetCoupling(int ch) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  int GetBandwidthLimit(int ch) override;
  bool SetTriggerPosition(double* position) override;
  double GetTriggerPosition() override { return triggerPosition_; }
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
  bool ClearWaveformRead() override;
  bool GetModelName(QString* out) override;
  bool GetModelNumber(int* out) override;
  bool GetModelInfo(DsoModelInfo* out) override;
  double GetChannelOffset(int ch) override;
  double GetChannelGain(int ch) override;
  bool SetChannelOffset(int ch, double value) override;
  bool SetChannelGain(int ch, double value) override;
  int GetSampleFormat() override { return 2; }
  bool SetSampleFormat(int format) override { return format == 2; }
  int GetSampleSize() override { return 2; }
  uint32_t GetChannelMask(int ch) override;
  bool SetChannelMask(uint32_t mask) override;
  int GetLastError() override { return 0; }
  double GetChannelVerticalOffset(int ch) override;
  bool SetChannelVerticalOffset(int ch, double volts) override;
  void ComputeMinMax() override;

  // The row of the model table an identity answer names (the longest name
  // that occurs in it); -1 for none.
  static int RecogniseModel(const QByteArray& identity);
  // The GDS-1000A time-base index of a time per division (seconds); may lie
  // outside the table.
  static int TimeBaseIndex(double secondsPerDivision);
  int ModelIndex() const { return modelIndex_; }
  int PortNumber() const { return portNumber_; }
  double TimePerDivision() const { return timePerDivision_; }
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  const DsoModelInfo* model() const;
  bool openPort(int port);
  bool send(const QByteArray& commands);
  // One reply line (the leading CR LF of an earlier answer skipped), at most
  // 64 bytes.
  QByteArray readReply();
  double readNumber();
  double queryNumber(const QByteArray& command);
  // Up to count bytes into the reply buffer within the read time-out (plus
  // the time the line needs for them): the count read.
  int readBytes(int count);
  void drain();
  void growSamples(int length);
  int16_t* channelSamples(int ch);
  void startTimer() { startMs_ = clock_(); }
  uint64_t elapsedMs() const { return clock_() - startMs_; }
  bool readKind0();
  bool readKind1();
  bool readKind2Or3(int kind);
  // Reads a ":ACQ<n>:MEM?" answer of kinds 2 and 3 into the reply buffer:
  // at most limit bytes, ending once the block its header announces is in.
  int readMemoryAnswer(int limit);

  zqplatform::SerialPort port_;
  int portNumber_ = 0;
  int modelIndex_ = -1;
  std::vector<char> reply_;
  double timePerDivision_ = 0;
  Clock clock_;
  uint64_t startMs_ = 0;
  double triggerPosition_ = 0;
  int32_t coupling_[kMaxChannels] = {};
  int32_t bandwidthLimit_[kMaxChannels] = {};
  double offset_[kMaxChannels] = {};
  double gain_[kMaxChannels] = {};
  double verticalOffset_[kMaxChannels] = {};
  uint32_t channelMask_ = 0;
  std::vector<int16_t> samples_;
  int capacity_ = 0;
  int recordLength_ = 0;
  qint64 sampleRate_ = 10000000000;
  double samplePeriod_ = 1e-9;
  bool waveformRead_ = false;
};
