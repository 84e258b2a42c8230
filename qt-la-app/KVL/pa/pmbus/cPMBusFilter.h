#pragma once

#include "pa/framework/cProtocolFilter.h"

#include <QtGlobal>

class PAReportRecord;

// The PMBus row filter: hides rows by address, by command, by direction,
// by the acknowledge of the address and by PEC validity. Its 76-byte
// record is exchanged whole with the page.
class cPMBusFilter : public cProtocolFilter {
 public:
  static constexpr int kRecordBytes = 76;

  enum Offset {
    kOnAt = 4,
    kAddressAt = 40,
    kAddressNotAt = 44,
    kAddressSetAt = 48,
    kCommandAt = 52,
    kCommandNotAt = 56,
    kHideWritesAt = 60,
    kHideReadsAt = 64,
    kCommandSetAt = 68,
    kHideValidPecAt = 69,
    kHideInvalidPecAt = 70,
    kHideAckedAt = 71,
    kHideNackedAt = 72,
  };

  explicit cPMBusFilter(PAProtocolContext* context);

  // Null clears the record; a record of another size is refused.
  bool SetFilterData(const void* record) override;
  bool PrepareFilter(int view) override;
  bool IsRowShown(int row, int view) override;
  // The test itself on one row.
  bool IsShown(const PAReportRecord& row) const;

  quint8* Record() { return record_; }
  const quint8* Record() const { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);

 private:
  quint8 storage_[kRecordBytes] = {};
};
