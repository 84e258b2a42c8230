#pragma once

#include "pa/framework/cProtocolFilter.h"

#include <QtGlobal>

class PAReportRecord;

// The HID over I2C row filter: hides rows by direction (rows without an RW
// code go with the last row that had one), by the "Report Descriptor" rows
// and by the HID descriptor field names in the Field cell. Rows are tested
// in order, as the page's hide worker asks for them.
class cHIDOverI2CFilter : public cProtocolFilter {
 public:
  static constexpr int kRecordBytes = 64;

  enum Offset {
    kOnAt = 4,
    kHideHIDAt = 40,
    kHideNotHIDAt = 44,
    kHideReportAt = 48,
    kHideNotReportAt = 52,
    kHideWritesAt = 56,
    kHideReadsAt = 60,
  };

  explicit cHIDOverI2CFilter(PAProtocolContext* context);

  bool SetFilterData(const void* record) override;
  bool PrepareFilter(int view) override;
  bool IsRowShown(int row, int view) override;
  bool IsShown(const PAReportRecord& row);
  // A new filter starts without a remembered direction.
  void ForgetDirection() { rememberedRW_ = 0; }

  quint8* Record() { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);

 private:
  quint8 storage_[kRecordBytes] = {};
  qint32 rememberedRW_ = 0;
};
