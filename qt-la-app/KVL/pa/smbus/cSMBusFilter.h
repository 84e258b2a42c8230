#pragma once

#include "pa/framework/cProtocolFilter.h"

#include <QtGlobal>

class PAReportRecord;

// The SMBus row filter: hides rows by address, by command byte, by
// direction, by the acknowledge of the address, by PEC validity and keeps
// only SPD devices on request. Its 368-byte record is exchanged whole with
// the page.
class cSMBusFilter : public cProtocolFilter {
 public:
  static constexpr int kRecordBytes = 368;
  static constexpr int kMaxCommands = 8;

  enum Offset {
    kOnAt = 4,
    kCommonFlagAt = 5,
    kAddressAt = 40,
    kAddressNotAt = 44,
    kAddressSetAt = 48,
    kUnusedWordAt = 52,
    kCommandNotAt = 56,
    kHideWritesAt = 60,
    kHideReadsAt = 64,
    kCommandSetAt = 68,
    kSpdOnlyAt = 69,
    kHideValidPecAt = 70,
    kHideInvalidPecAt = 71,
    kHideAckedAt = 72,
    kHideNackedAt = 73,
    kCommandsAt = 76,
    kCommandCountAt = 108,
  };

  explicit cSMBusFilter(PAProtocolContext* context);

  // Null clears the record; a record of another size is refused.
  bool SetFilterData(const void* record) override;
  bool PrepareFilter(int view) override;
  bool IsRowShown(int row, int view) override;
  // The test itself on one row.
  bool IsShown(const PAReportRecord& row, int rowIndex);

  quint8* Record() { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);
  int lastCommand() const { return lastCommand_; }

 private:
  int AddressMode() const;

  quint8 storage_[kRecordBytes] = {};
  int lastCommand_ = -1;
};
