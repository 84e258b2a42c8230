#pragma once

#include "pa/framework/cProtocolStat.h"

#include <QString>
#include <QtGlobal>

// The SMBus statistics tree: the root "SMBus Bus", then per 7-bit device
// address a node with its "Read" and "Write" items, acknowledge counts and
// packet-length bins, each remembering the report rows it came from. The
// engine feeds it on the capture thread; every operation takes the mutex.
// It also collects the printable text of the packet being decoded.
class cSMBusStat : public cProtocolStat {
 public:
  static constexpr int kMaxAscii = 1023;

  explicit cSMBusStat(PAProtocolContext* context);

  void ResetStatistics() override;
  // The next capture's rows start at row 0 again.
  void ClearStatistics() override;

  // The address byte of a packet; named: give a new device node its name.
  void OnAddressByte(int byte, bool nack, bool named = true);
  void OnDataByte(int byte, bool nack);
  void PushAsciiChar(int byte);
  void OnPacketEnd();
  // The collected text from start, less drop characters at the end; empty
  // outside it. Position i is the packet's byte i + 1.
  QString AsciiText(int start, int drop);
  // Forgets the text of a packet that is dropped.
  void DiscardAscii();
  void SetRowIndex(qint64 n);
  bool HasDeviceChildren() const;

  int deviceCount() const { return deviceCount_; }
  int rowIndex() const { return rowIndex_; }

 private:
  int rowIndex_ = 0;
  int deviceCount_ = 0;
  int currentDevice_ = -1;
  int asciiLength_ = 0;
  quint8 rwBit_ = 0;
  char ascii_[kMaxAscii + 1] = {};
};
