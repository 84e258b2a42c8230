#pragma once

#include "pa/framework/cProtocolParam.h"

#include <QtGlobal>

// The PMBus module's settings: a 448-byte record (the common header, then
// the PMBus part from byte 408) that pages store and exchange whole, and
// the capture program built from it.
class cPMBusParam : public cProtocolParam {
 public:
  static constexpr int kRecordBytes = 448;
  static constexpr int kProgramBytes = 308;
  static constexpr int kProtocolId = 710;
  static constexpr int kTriggerKind = 28;

  enum Offset {
    kExtPortAt = 8,
    kExtPortMaskAt = 30,
    kChannelMask2At = 40,
    kFixedFiveAt = 408,
    kSclAt = 412,
    kSdaAt = 416,
    kAddressModeAt = 420,
    kPecAt = 424,
    kStretchingAt = 428,
    kStretchDetectAt = 429,
    kTimeoutCheckAt = 430,
    kTimeoutNsAt = 432,
    kViolationCheckAt = 436,
    kSamplePeriodAt = 440,
  };

  cPMBusParam();
  ~cPMBusParam() override;

  // Loads a record (null: the defaults); false, settings unchanged, for a
  // record of the wrong size or layout.
  bool SetParam(const void* record) override;
  bool MakeLALabels(char* buffer, int length) override;
  int MakeLADecoders(PAProtocolContext* context, void* out, int length, const QString* name1,
                     const QString* name2) override;

  // Brings every field into its range.
  void Normalize();
  void SetDefaults();
  // The capture program into out; its length (1-308), or 0.
  int BuildProgram(quint8 out[kProgramBytes]);
  // The option word of the program's protocol block: check bits 7..0,
  // the timeout in capture periods above them.
  quint32 ProgramOptionWord() const;

  quint8* Record() { return record_; }
  const quint8* Record() const { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);
  int AddressMode() const { return Int(kAddressModeAt); }
  bool Pec() const { return Int(kPecAt) != 0; }
  bool ExtPort() const { return record_[kExtPortAt] != 0; }
  int Scl() const { return Int(kSclAt); }
  int Sda() const { return Int(kSdaAt); }

 private:
  quint8 storage_[kRecordBytes] = {};
  quint8 program_[kProgramBytes] = {};
};
