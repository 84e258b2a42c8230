#pragma once

#include "pa/framework/cProtocolFilter.h"

#include <QtGlobal>

class PAReportRecord;

// The I2C row filter: hides rows by 7-bit (or 8-bit) address, by 10-bit
// address, by the first data bytes, by direction and by the acknowledge of
// the address byte. Its 124-byte record is exchanged whole with the page.
class cI2CFilter : public cProtocolFilter {
 public:
  static constexpr int kRecordBytes = 124;
  static constexpr int kMaxPattern = 8;

  enum Offset {
    kOnAt = 4,
    kCommonFlagAt = 5,
    kAddressAt = 40,
    kAddressNotAt = 44,
    kAddressSetAt = 48,
    kTenBitAddressAt = 52,
    kTenBitNotAt = 56,
    kTenBitSetAt = 60,
    kHideWritesAt = 64,
    kHideReadsAt = 68,
    kHideAckedAt = 72,
    kHideNackedAt = 76,
    kPatternAt = 80,
    kPatternNotAt = 112,
    kPatternSetAt = 116,
    kPatternCountAt = 120,
  };

  explicit cI2CFilter(PAProtocolContext* context);

  // Null clears the record; a record of another size is refused.
  bool SetFilterData(const void* record) override;
  bool PrepareFilter(int view) override;
  bool IsRowShown(int row, int view) override;
  // The test itself, on a row and the address text in force for it.
  bool IsShown(const PAReportRecord& row, int rowIndex, const QString& addressText) const;

  quint8* Record() { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);

 private:
  quint8 storage_[kRecordBytes] = {};
};
