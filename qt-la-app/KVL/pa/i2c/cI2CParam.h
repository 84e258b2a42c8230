#pragma once

#include "pa/framework/cProtocolParam.h"

#include <QtGlobal>

#include <memory>

// The I2C module's settings: a 464-byte record (the common header, then
// the I2C part below) that pages store and exchange whole, and the capture
// program built from it.
class cI2CParam : public cProtocolParam {
 public:
  static constexpr int kRecordBytes = 464;
  static constexpr int kProgramBytes = 308;
  static constexpr int kProtocolId = 600;
  static constexpr int kTriggerKind = 9;
  static constexpr quint8 kLayoutRevision = 32;

  // The I2C part of the record, by byte offset.
  enum Offset {
    kExtPortAt = 8,
    kChannelMask16At = 30,
    kChannelMaskHighAt = 40,
    kWordAAt = 408,
    kSclAt = 412,
    kSdaAt = 416,
    kAddressModeAt = 420,
    kWordBAt = 424,
    kLastRowTenBitAt = 428,
    kClockStretchingAt = 432,
    kStretchCheckAt = 433,
    kTimeoutCheckAt = 434,
    kTimeoutNsAt = 436,
    kViolationCheckAt = 440,
    kMinPeriodAt = 444,
    kFlagAt = 448,
    kRateIndexAt = 456,
  };

  // Rates of the settings page's rate index 0-5.
  static constexpr qint64 kRates[6] = {1000000, 2000000, 5000000, 10000000, 20000000, 50000000};

  cI2CParam();
  ~cI2CParam() override;

  // Loads a record (null: the defaults); false, settings unchanged, for a
  // record of the wrong size or layout.
  bool SetParam(const void* record) override;
  bool MakeLALabels(char* buffer, int length) override;
  int MakeLADecoders(PAProtocolContext* context, void* out, int length, const QString* name1,
                     const QString* name2) override;

  // Brings every field into its range.
  void Validate();
  void SetDefaults();

  static constexpr int kClauseHeaderBytes = 26;
  static constexpr int kClauseBodyBytes = 144;
  // The I2C clause header of the capture program: the clock-stretching
  // check bits in byte 3, the time-out in sample periods in bytes 4-6.
  void MakeClauseHeader(quint8 header[kClauseHeaderBytes]) const;
  // The capture program; its length (1-308) with the program in out, or 0.
  int BuildProgram(quint8 out[kProgramBytes]);

  quint8* Record() { return record_; }
  const quint8* Record() const { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);
  int AddressMode() const { return Int(kAddressModeAt); }
  int LayoutRevision() const { return record_[kColumnSetAt]; }
  bool ExtPort() const { return record_[kExtPortAt] != 0; }
  int Scl() const { return Int(kSclAt); }
  int Sda() const { return Int(kSdaAt); }

 private:
  quint8 storage_[kRecordBytes] = {};
  quint8 program_[kProgramBytes] = {};
};
