#pragma once

#include <QByteArray>
#include <functional>

#include "dso/link/VisaStackDso.h"

// The first-generation driver of LeCroy oscilloscopes (brand 6), over USB
// or LAN in LeCroy's own remote commands (no leading colon, no line end):
// trigger status from the "INR?" register and per-channel scaling from the
// waveform descriptor.
class LeCroyDso2 : public VisaStackDso {
 public:
  // A fixed wait of a status call, in milliseconds.
  using Sleeper = std::function<void(uint32_t)>;

  LeCroyDso2();

  bool Connect(QString address, int mode) override;
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  bool SetCoupling(int ch, bool acCoupling) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  bool SetTriggerPosition(double* position) override;
  bool Stop() override;
  bool SetTrigForStack(DsoArmSettings* settings) override;
  bool ReadWaveforms() override;
  void* AllocateBuffer(int channels, int length) override;
  void ComputeMinMax() override;

  void SetSleeper(Sleeper sleeper) { sleeper_ = std::move(sleeper); }

 protected:
  QStringList LibraryNames() const override { return {"VISA64.DLL"}; }
  QByteArray IdentityQuestion() const override { return "*idn?\n"; }
  QByteArray CheckQuestion() const override { return "*IDN?"; }
  QString LanResourceName(const QString& address) const override {
    return "TCPIP0::" + address + "::inst0::INSTR";
  }
  const DsoModelInfo* ModelTable() const override;
  // The longest model name the answer contains, case-sensitive.
  int RecogniseIdentity(const QByteArray& identity) const override;

 private:
  bool validChannel(int ch) const;
  bool query(const QByteArray& command, int size, QByteArray* answer);
  // The "INR?" register: the number at the reply's first digit.
  bool readInr(qint64* value);
  // "C<n>:TRACE?": whether the channel is shown (setting its mask bit).
  bool channelShown(int ch, bool* shown);
  bool descriptor(int ch, QByteArray* text);
  // The number after a field's name and the next colon; 0 when missing.
  static double descriptorField(const QByteArray& text, const char* name);
  bool readChannel(int ch);

  int polls_ = 0;
  int triggers_ = 0;
  bool acquired_ = false;
  int capacity_ = 0;
  double voltsPerDivision_[kMaxChannels] = {};
  double offsetVolts_[kMaxChannels] = {};
  double horizontalInterval_[kMaxChannels] = {};
  double horizontalOffset_[kMaxChannels] = {};
  Sleeper sleeper_;
};
