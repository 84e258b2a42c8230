#pragma once

#include "pa/framework/cProtocolStat.h"

#include <QtGlobal>

// The HID over I2C statistics tree: the root "HIDOverI2C Bus", then per
// device address an entry with read/write, acknowledge and transfer-length
// counts (the I2C tree shape, I2CStatItems). Every operation takes the
// mutex, so the page's snapshot never sees a tree half changed.
class cHIDOverI2CStat : public cProtocolStat {
 public:
  explicit cHIDOverI2CStat(PAProtocolContext* context);

  void ResetStatistics() override;
  void ClearStatistics() override;

  // Kind 7 (an address byte: its 7-bit address, also in 8-bit mode) or 10
  // (the 10-bit address shifted left by one); returns the entry's key.
  int AddAddress(int address, bool nack, int kind);
  void AddTenBitReadAddress(int storedTenBitAddress, int headerByte, bool nack);
  // A data byte of the transfer (counted in dataCount too).
  void AddDataByte(int byte, bool nack);
  // A byte that counts towards the transfer's length only.
  void CountDataByte();
  void ClosePacket();
  void SetRowIndex(qint64 row);

  int dataCount() const { return dataCount_; }

 private:
  int FindEntry(int key) const;
  void CountAddressPhase(int at, bool nack);
  bool HasAddressEntry() const;

  int rowIndex_ = 0;
  int addressCount_ = 0;
  int currentEntry_ = 0;
  int dataCount_ = 0;
  quint8 rwBit_ = 0;
};
