#pragma once

#include "pa/framework/cProtocolStat.h"

#include <QtGlobal>

// The PMBus statistics tree: the root "PMBus Bus", then per 7-bit target
// address an entry with its "Read" and "Write" items, acknowledge counts
// and transfer-length bins, each remembering the report rows it came from.
// The engine feeds it on the capture thread; every operation takes the
// mutex.
class cPMBusStat : public cProtocolStat {
 public:
  explicit cPMBusStat(PAProtocolContext* context);

  void ResetStatistics() override;
  // The next capture's rows start at row 0 again.
  void ClearStatistics() override;

  // The address byte of a transfer; named: give a new address entry its
  // name.
  void OnAddressByte(int byte, bool nack, bool named = true);
  void OnDataByte(int byte, bool nack);
  void OnPacketEnd();
  void SetRowIndex(qint64 n);

  int addressCount() const { return addressCount_; }
  int rowIndex() const { return rowIndex_; }
  // Data bytes of the current transfer so far.
  int dataBytes() const { return dataBytes_; }

 private:
  bool HasSubItems() const;

  int rowIndex_ = 0;
  int dataBytes_ = 0;
  int addressCount_ = 0;
  int current_ = 0;
  quint8 isRead_ = 0;
};
