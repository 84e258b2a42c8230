#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <vector>

#include "VisaLayer.h"
#include "dso/link/DsoConnectReportEntry.h"
#include "dso/link/StackDso.h"

// What the legacy VISA drivers share: the VISA binding with the formatted
// calls, the connect (LAN address, USB search, search over everything) with
// its connect report, model recognition against the brand's table, the
// sample buffer and the per-channel values. A brand supplies its library
// names, identity question, model table and its acquisition commands.
class VisaStackDso : public StackDso {
 public:
  VisaStackDso();
  ~VisaStackDso() override;

  bool Connect(QString address, int mode) override;
  bool CheckConnection() override;

  qint64 SetSampleRate(qint64 samplesPerSecond) override;
  qint64 GetSampleRate() override { return sampleRate_; }
  double GetSamplePeriod() override { return samplePeriod_; }
  bool SetCoupling(int ch, bool acCoupling) override;
  int GetCoupling(int ch) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  int GetBandwidthLimit(int ch) override;
  bool SetTriggerPosition(double* position) override;
  double GetTriggerPosition() override { return triggerPosition_; }
  void SetWaveformRead(bool read) override { waveformRead_ = read; }
  bool IsWaveformRead() override { return waveformRead_; }
  bool ClearWaveformRead() override;
  void* AllocateBuffer(int channels, int length) override;
  void* GetChannelData(int ch) override;
  int GetChannelCount() override;
  int GetRecordLength(bool current) override;
  bool SetRecordLength(int length) override;
  qint64 TimeToSampleIndex(double seconds) override;
  bool GetModelName(QString* out) override;
  bool GetModelNumber(int* out) override;
  bool GetModelInfo(DsoModelInfo* out) override;
  double GetChannelOffset(int ch) override { return channelValue(offset_, ch); }
  double GetChannelGain(int ch) override { return channelValue(gain_, ch); }
  double GetChannelZero(int ch) override { return channelValue(zero_, ch); }
  bool SetChannelOffset(int ch, double value) override { return setChannelValue(offset_, ch, value); }
  bool SetChannelGain(int ch, double value) override { return setChannelValue(gain_, ch, value); }
  bool SetChannelZero(int ch, double value) override { return setChannelValue(zero_, ch, value); }
  uint32_t GetChannelMask(int ch) override;
  bool SetChannelMask(uint32_t mask) override;
  int GetLastError() override { return lastError_; }
  double GetChannelVerticalOffset(int ch) override { return channelValue(verticalOffset_, ch); }
  bool SetChannelVerticalOffset(int ch, double volts) override {
    return setChannelValue(verticalOffset_, ch, volts);
  }

  // The row of a table that an identity answer names (its name, or the
  // name with a blank after its third character); -1 for none.
  static int RecogniseModel(const DsoModelInfo* table, const QByteArray& identity);
  QString LanResource() const { return lanResource_; }
  int ModelIndex() const { return modelIndex_; }

 protected:
  // The brand's library names, in the order to try.
  virtual QStringList LibraryNames() const = 0;
  virtual QByteArray IdentityQuestion() const = 0;
  // The brand's model table, ended by a row with channel count 0.
  virtual const DsoModelInfo* ModelTable() const = 0;
  // Whether a failed USB search goes on to the serial resources the alias
  // table configures (never guessed port numbers).
  virtual bool SearchesSerialResources() const { return false; }
  // The resource of an instrument on the LAN.
  virtual QString LanResourceName(const QString& address) const {
    return "TCPIP::" + address + "::inst0::INSTR";
  }
  // The session time-out once connected, in milliseconds.
  virtual int SessionTimeoutMs() const { return 10000; }
  // The identity question of CheckConnection.
  virtual QByteArray CheckQuestion() const { return "*idn?"; }
  // The model row an identity answer names; -1 for none.
  virtual int RecogniseIdentity(const QByteArray& identity) const {
    return RecogniseModel(ModelTable(), identity);
  }

  // The recognised row, or null (no model: every operation that needs one
  // returns its failure value).
  const DsoModelInfo* model() const;
  // One command and, with a buffer, its answer; false on a negative status.
  bool write(const QByteArray& command);
  int read(char* buffer, int size);

  QLibrary library_;
  ViOpenDefaultRMFn viOpenDefaultRM_ = nullptr;
  ViFindRsrcFn viFindRsrc_ = nullptr;
  ViFindNextFn viFindNext_ = nullptr;
  ViOpenFn viOpen_ = nullptr;
  ViCloseFn viClose_ = nullptr;
  ViSetAttributeFn viSetAttribute_ = nullptr;
  ViReadFn viRead_ = nullptr;
  ViWriteFn viWrite_ = nullptr;
  ViPrintfFn viPrintf_ = nullptr;
  ViScanfFn viScanf_ = nullptr;
  ViQueryfFn viQueryf_ = nullptr;
  ViFlushFn viFlush_ = nullptr;
  ViClearFn viClear_ = nullptr;

  ViSession manager_ = 0;
  ViSession session_ = 0;
  ViStatus status_ = 0;
  int modelIndex_ = -1;
  int lastError_ = 0;
  int32_t coupling_[kMaxChannels] = {};
  int32_t bandwidthLimit_[kMaxChannels] = {};
  double offset_[kMaxChannels] = {};
  double gain_[kMaxChannels] = {};
  double zero_[kMaxChannels] = {};
  double verticalOffset_[kMaxChannels] = {};
  double probeAttenuation_[kMaxChannels] = {};
  uint32_t channelMask_ = 0;
  int recordLength_ = 0;
  std::vector<uint8_t> buffer_;
  qint64 sampleRate_ = 100000000;
  double samplePeriod_ = 1e-8;
  double triggerPosition_ = 0;
  double delayBase_ = 0;
  bool waveformRead_ = false;
  // The instrument was found on a serial resource.
  bool serial_ = false;
  QString lanResource_;

 private:
  bool loadLibrary();
  void unbind();
  void closeSessions();
  bool identify(ViSession session, DsoConnectReportEntry* entry, int* row);
  bool connectLan(const QString& address, std::vector<DsoConnectReportEntry>& report);
  bool connectUsb(std::vector<DsoConnectReportEntry>& report);
  bool connectSerial();
  bool connectFirstListed();
  static double channelValue(const double* values, int ch);
  static bool setChannelValue(double* values, int ch, double value);
};
