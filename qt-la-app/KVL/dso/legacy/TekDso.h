#pragma once

#include <QByteArray>

#include "dso/link/VisaStackDso.h"

// The first-generation driver of Tektronix oscilloscopes (brand 8), over
// USB, LAN or, when no USB instrument answers, a configured serial
// resource. The model's kind chooses the commands: how the family reports
// its sample rate, trigger position and preamble and where it takes the
// analyzer's trigger.
class TekDso : public VisaStackDso {
 public:
  TekDso();
  ~TekDso() override;

  bool Disconnect() override { return true; }
  bool Stop() override { return true; }
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  bool SetCoupling(int ch, bool acCoupling) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  double GetProbeAttenuation(int ch) override;
  bool SetProbeAttenuation(int ch, double attenuation) override;
  bool GetChannelLabel(int ch, char* out) override;
  bool SetTriggerPosition(double* percent) override;
  bool SetTrigForStack(DsoArmSettings* settings) override;
  bool ReadWaveforms() override;
  bool GetModelName(QString* out) override;
  int GetProbeFactor(int, bool) override { return 1; }
  double GetChannelZero(int ch) override;
  int GetSampleFormat() override { return sampleFormat_; }
  bool SetSampleFormat(int format) override;
  int GetSampleSize() override;
  uint32_t GetChannelMask(int ch) override;
  void ComputeMinMax() override;

  bool SerialConnection() const { return serial_; }

 protected:
  QStringList LibraryNames() const override { return {"tkVISA64.dll", "VISA64.DLL"}; }
  QByteArray IdentityQuestion() const override { return "*idn?"; }
  const DsoModelInfo* ModelTable() const override;
  bool SearchesSerialResources() const override { return true; }

 private:
  int kind() const;
  bool validChannel(int ch) const;
  // The answer (at most size - 1 bytes) as text; false when the write or
  // the read fails.
  bool query(const QByteArray& command, int size, QByteArray* answer);
  bool queryNumber(const QByteArray& command, int size, double* value);
  bool displayed(int n, bool twice = false);
  void clampSampleRate();
  bool readPeriod(const QByteArray& command);
  bool readHorizontalPosition(const QByteArray& delayQuestion, const QByteArray& positionQuestion,
                              const QByteArray& scaleQuestion);
  bool readBlock(int ch);
  void convert(int ch);
  void drain(int bytes);
  uint8_t* slice(int ch);
  bool readVariantA();
  bool readVariantB();
  bool readVariantC();

  int sampleFormat_ = 1;
  // A read has scanned the displayed channels: the mask is theirs, even empty.
  bool scanned_ = false;
  double position_[kMaxChannels] = {};
};
