#pragma once

#include "pa/framework/cProtocolFilter.h"

#include <QtGlobal>

class PAReportRecord;

// The I3C row filter: up to eight conditions on packet type and CCC; the
// rows matching any of them are shown ("Show") or hidden ("Hide"). Its
// 112-byte record is exchanged whole with the page.
class cI3CFilter : public cProtocolFilter {
 public:
  static constexpr int kRecordBytes = 112;
  static constexpr int kMaxConditions = 8;
  enum Offset {
    kOnAt = 4,
    kShowAt = 40,
    kCountAt = 44,
    kFrameTypeAt = 48,
    kCommandAt = 80,
  };

  explicit cI3CFilter(PAProtocolContext* context);

  // Null clears the record; a record of another size is refused.
  bool SetFilterData(const void* record) override;
  bool PrepareFilter(int view) override;
  bool IsRowShown(int row, int view) override;
  // The test itself on one row.
  bool IsShown(const PAReportRecord& row) const;

  // The row kind a packet-type index (1..5) stands for.
  static int KindOfFrameType(int index);
  // The row kind of a row: its colour, or for an error row the kind of
  // its packet's state.
  static int RowKind(const PAReportRecord& row);

  quint8* Record() { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);

 private:
  quint8 storage_[kRecordBytes] = {};
};
