#pragma once

#include <QByteArray>

#include "dso/link/VisaStackDso.h"

// The first-generation driver of Agilent and Keysight oscilloscopes (brands
// 2 and 5), over USB or LAN. An instrument is taken only when its present
// sample rate is a whole number of kilosamples per second; the model's
// kind chooses the commands of each family.
class AgiDso : public VisaStackDso {
 public:
  AgiDso();

  bool Connect(QString address, int mode) override;
  bool Disconnect() override { return true; }
  bool Stop() override;
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  qint64 GetSampleRate() override;
  bool SetCoupling(int ch, bool acCoupling) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  double GetProbeAttenuation(int ch) override;
  bool SetProbeAttenuation(int ch, double attenuation) override;
  bool GetChannelLabel(int ch, char* out) override;
  bool SetTriggerPosition(double* seconds) override;
  bool SetTrigForStack(DsoArmSettings* settings) override;
  bool ReadWaveforms() override;
  double GetChannelVerticalOffset(int ch) override;
  int GetProbeFactor(int, bool) override { return 1; }
  void* AllocateBuffer(int channels, int length) override;
  void ComputeMinMax() override;

  bool Usable() const { return usable_; }

 protected:
  QStringList LibraryNames() const override { return {"AGVISA32.DLL"}; }
  QByteArray IdentityQuestion() const override { return "*idn?\n"; }
  const DsoModelInfo* ModelTable() const override;

 private:
  int kind() const;
  bool validChannel(int ch) const;
  bool query(const QByteArray& command, int size, QByteArray* answer);
  bool queryNumber(const QByteArray& command, int size, double* value);
  bool checkModel();
  void dropSession();
  bool readChannel(int n, double* previousLength);

  bool usable_ = false;
};
