#pragma once

#include "pa/framework/cProtocolStat.h"

#include <QString>
#include <QtGlobal>

// The I2C statistics tree: the root "I2C Bus", then per address an entry
// with read/write counts, acknowledge counts and transfer-length buckets
// (I2CStatItems), each remembering the report rows it came from. The
// engine feeds it on the capture thread; every operation takes the mutex,
// and the page only ever reads the snapshot.
class cI2CStat : public cProtocolStat {
 public:
  explicit cI2CStat(PAProtocolContext* context);

  void ResetStatistics() override;
  // The next capture's rows start at row 0 again.
  void ClearStatistics() override;

  // Registers an address phase; kind 7, 8 or 10 (10: the 10-bit address
  // shifted left by one). Returns the address as the entry's key.
  int AddAddress(int address, bool nack, int kind);
  // The read half of a 10-bit transfer: counted only when its entry exists.
  void AddTenBitReadAddress(int storedTenBitAddress, int headerByte, bool nack);
  void AddDataByte(int byte, bool nack);
  void AppendAsciiChar(int byte);
  // AddDataByte and AppendAsciiChar under one lock: the engine's per-byte call.
  void AddData(int byte, bool nack);
  // The row text from position as Latin-1; empty outside it.
  QString GetAsciiText(int position);
  void ClosePacket();
  void FlushDataRows();
  void ResetPacketText();
  void SetRowIndex(qint64 row);

  int rowIndex() const { return rowIndex_; }
  int addressCount() const { return addressCount_; }

 private:
  int FindEntry(int key) const;
  void CountAddressPhase(int at, bool nack);
  void FlushDataRowsLocked();
  void AddDataByteLocked(bool nack);
  void AppendAsciiCharLocked(int byte);
  void ResetRowText();

  int rowIndex_ = 0;
  int asciiLength_ = 0;
  int dataCount_ = 0;
  int addressCount_ = 0;
  int currentEntry_ = -1;
  quint8 rwBit_ = 0;
  bool ackDataSeen_ = false;
  bool nackDataSeen_ = false;
  char rowText_[65536] = {};
};
