#pragma once

#include <QByteArray>
#include <functional>

#include "dso/link/VisaStackDso.h"

// What the HAMEG and Rohde & Schwarz drivers share: the connect (USB search
// or "TCPIP::<address>::INSTR", a 45 s session time-out, no search over all
// resources), the SCPI queries with their leading numbers, channel coupling,
// bandwidth limit and trigger position, the sample buffer laid out as one
// slice per channel, and the definite-length data blocks read into it.
class RsDialectDso : public VisaStackDso {
 public:
  // A fixed wait of a status call, in milliseconds.
  using Sleeper = std::function<void(uint32_t)>;

  RsDialectDso();

  bool Connect(QString address, int mode) override;
  qint64 GetSampleRate() override;
  bool SetCoupling(int ch, bool acCoupling) override;
  bool SetBandwidthLimit(int ch, bool on) override;
  bool SetTriggerPosition(double* position) override;
  void* AllocateBuffer(int channels, int length) override;
  void ComputeMinMax() override;

  void SetSleeper(Sleeper sleeper) { sleeper_ = std::move(sleeper); }

 protected:
  QStringList LibraryNames() const override { return {"VISA64.DLL"}; }
  QByteArray IdentityQuestion() const override { return "*idn?\n"; }
  QByteArray CheckQuestion() const override { return "*idn?\n"; }
  QString LanResourceName(const QString& address) const override { return "TCPIP::" + address + "::INSTR"; }
  int SessionTimeoutMs() const override { return 45000; }

  virtual QByteArray CouplingCommand(bool acCoupling) const = 0;
  virtual QByteArray TriggerPositionCommand() const = 0;
  // The code of 0 V in ComputeMinMax.
  virtual int CentreCode() const { return 128; }

  int kind() const;
  bool validChannel(int ch) const;
  // A query and its answer, at most size bytes.
  bool query(const QByteArray& command, int size, QByteArray* answer);
  bool queryNumber(const QByteArray& command, int size, double* value);
  static QByteArray channelCommand(const char* format, int ch);
  // The record length and values per sample of ":CHANnel<n>:DATA:HEADer?":
  // its third and fourth fields, -1 when missing.
  bool queryHeader(int ch, qint64* length, int* valuesPerSample);
  // The buffer for the record length (bounded where it enters).
  void prepareBuffer(qint64 length, int valuesPerSample);
  // Reads the ":CHANnel<n>:DATA?" block of a channel into its slice; a
  // longer block raises the record length (dividing the period by the
  // growth when zoomed), and what cannot be held is drained. False when
  // the header is not a definite-length block, which ends the reading.
  bool readBlock(int ch, bool zoomed);
  bool statusCondition(bool withEvent, qint64* condition);
  void sleep(uint32_t ms) { sleeper_(ms); }

 private:
  void growRecord(int length);
  void drain(qint64 bytes);

  int valuesPerSample_ = 1;
  Sleeper sleeper_;
};
