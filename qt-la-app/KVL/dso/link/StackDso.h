#pragma once

#include <QString>
#include <cstdint>

#include "dso/link/DsoArmSettings.h"
#include "dso/link/DsoModelInfo.h"

// A first-generation oscilloscope driver: one object stands for one
// connected instrument of one brand. It loads its instrument library,
// recognises the instrument against its built-in model table and keeps the
// last waveform of every channel in one sample buffer. Channel numbers are
// 0-based here and 1-based in instrument commands. Failures are false or a
// documented default, with GetLastError: 0 none, 1 instrument not found or
// not recognised, 2 instrument library missing or incomplete, 3 instrument
// or library refused.
class StackDso {
 public:
  static constexpr int kMaxChannels = 12;

  virtual ~StackDso() = default;
  virtual bool Disconnect() { return true; }
  // Modes: 0 first recognised USB instrument, 1 the LAN instrument at the
  // address, 2 the first instrument a search over all resources lists.
  virtual bool Connect(QString address, int mode) = 0;
  // The address's lowest byte first, each in decimal, joined by ".".
  virtual bool ConnectIp(quint32 ipv4, int mode);
  virtual bool ConnectAny() { return Connect(QString(), 2); }
  virtual bool CheckConnection() = 0;
  virtual bool IsAcquisitionDone() = 0;
  // Bit 4: armed (waiting for or past its trigger); bit 8: still preparing.
  virtual int GetTriggerState() = 0;
  virtual qint64 SetSampleRate(qint64 samplesPerSecond) = 0;
  virtual qint64 GetSampleRate() = 0;
  virtual double GetSamplePeriod() = 0;
  virtual int SetVoltsPerDiv(int, int) { return 1000000; }
  virtual int GetVoltsPerDiv(int) { return 1000000; }
  virtual bool SetCoupling(int ch, bool acCoupling) = 0;
  virtual int GetCoupling(int ch) = 0;
  virtual bool SetBandwidthLimit(int ch, bool on) = 0;
  virtual int GetBandwidthLimit(int ch) = 0;
  virtual bool SetTriggerPosition(double* position) = 0;
  virtual double GetTriggerPosition() = 0;
  virtual bool SetTrigForStack(DsoArmSettings* settings) = 0;
  virtual bool ReadWaveforms() = 0;
  virtual void SetWaveformRead(bool read) = 0;
  virtual bool IsWaveformRead() = 0;
  virtual void* AllocateBuffer(int channels, int length) = 0;
  virtual void* GetChannelData(int ch) = 0;
  virtual int GetChannelCount() = 0;
  // current: the present record length; else the model's maximum.
  virtual int GetRecordLength(bool current) = 0;
  virtual bool SetRecordLength(int length) = 0;
  virtual qint64 TimeToSampleIndex(double seconds) = 0;
  virtual bool Stop() { return true; }
  virtual bool ClearWaveformRead() = 0;
  virtual bool GetModelName(QString* out) = 0;
  virtual bool GetModelNumber(int* out) = 0;
  virtual bool GetModelInfo(DsoModelInfo* out) = 0;
  virtual bool ReservedHook() { return true; }
  virtual double GetChannelOffset(int ch) = 0;
  virtual double GetChannelGain(int ch) = 0;
  virtual double GetChannelZero(int) { return 0.0; }
  virtual bool SetChannelOffset(int ch, double value) = 0;
  virtual bool SetChannelGain(int ch, double value) = 0;
  virtual bool SetChannelZero(int, double) { return true; }
  // 0 8-byte floating point, 1 8-bit, 2 16-bit, 3 32-bit.
  virtual int GetSampleFormat() { return 1; }
  virtual bool SetSampleFormat(int format) { return format == 1; }
  virtual int GetSampleSize() { return 1; }
  // ch -1: the whole mask (all channels while none is recorded).
  virtual uint32_t GetChannelMask(int ch) = 0;
  virtual bool SetChannelMask(uint32_t mask) = 0;
  virtual int GetLastError() = 0;
  virtual double GetChannelVerticalOffset(int ch) = 0;
  virtual bool SetChannelVerticalOffset(int ch, double volts) = 0;
  virtual bool ReservedQuery() { return false; }
  virtual void SelectRecordLength(int) {}
  // Negative (bit 31 set): a current probe, factor 1000 / the other bits.
  virtual int GetProbeFactor(int, bool x10) { return x10 ? 10 : 1; }
  virtual void SetProbeFactor(int, int) {}
  virtual int GetHostSetup() { return hostSetup_; }
  virtual void SetHostSetup(int value) { hostSetup_ = value; }
  virtual int GetMeasurement(int, int) { return 0; }
  virtual int GetChannelPosition(int, int requested) { return requested; }
  virtual void ComputeMinMax() = 0;
  virtual void GetMinMax(int ch, int* max, int* min);
  virtual double GetProbeAttenuation(int) { return 1.0; }
  virtual bool SetProbeAttenuation(int, double) { return true; }
  virtual bool GetChannelLabel(int, char*) { return true; }
  virtual bool SendCommand(const char*) { return true; }
  virtual bool ReadResponse(char*, int) { return true; }

  // The dotted text ConnectIp connects to.
  static QString IpText(quint32 ipv4);

 protected:
  int32_t maximum_[kMaxChannels] = {};  // microvolts, from ComputeMinMax
  int32_t minimum_[kMaxChannels] = {};
  int32_t hostSetup_ = 0;
};
