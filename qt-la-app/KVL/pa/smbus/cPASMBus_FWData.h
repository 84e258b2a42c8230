#pragma once

#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CRecordFields.h"
#include "pa/smbus/SpdDecoding.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class cSMBusParam;
class cSMBusStat;

// The SMBus decoder engine: groups the analyzer's bus-event records into
// packets (START or repeated START to the next START, repeated START or
// STOP), tells from the byte counts of the running transaction whether a
// packet carries a command byte and a byte count, checks the PEC, and
// writes one report row per packet. Rows at the Smart Battery address and
// at SPD EEPROM addresses get their decoded value as information.
class cPASMBus_FWData : public cPAFWData {
 public:
  static constexpr int kPacketBytes = 1024;

  enum Cell {
    kStatusCell = 0,
    kAddressCell,
    kRwCell,
    kCommandCell,
    kByteCountCell,
    kDataCell,
    kAsciiCell,
    kPecCell,
    kErrorCell,
    kInfoCell
  };

  explicit cPASMBus_FWData(PAProtocolContext* context);

  void DecodeRecord() override;
  void BuildReportRow() override;
  void StartCapture(int byteLength, bool flag);
  void FinishCapture();
  // Decodes one block of records; mode as FeedCaptureData's.
  void Feed(const char* data, int byteLength, int mode);

  // Row of the reserved-address table that an address byte falls in.
  static int ClassifyAddress(int byte);
  // SMBus PEC (CRC-8, polynomial 0x07) over all bits but the last 8,
  // compared with the last 8.
  static bool CheckPEC(const quint8* bits, int bitCount);

  bool started() const { return started_; }
  int columnCount = 11;

 private:
  cSMBusParam* Param() const;
  cSMBusStat* Stat() const;
  void ReportPacket();
  void EndTransactionPacket();
  void AppendPecBits(int byte);
  // The decodes of one row, over the packet's bytes from start.
  void DecodeValues(int start, int count);

  I2CRecordFields f_;
  quint8 bytes_[kPacketBytes] = {};
  quint8 nacks_[kPacketBytes] = {};
  qint32 count_ = 0;
  bool inPacket_ = false;
  bool repeatedStart_ = false;
  bool stopSeen_ = false;
  qint32 writeCount_ = 0;
  qint32 readCount_ = 0;
  std::vector<quint8> pecBits_;
  qint32 pecBitCount_ = 0;
  bool pecError_ = false;
  qint32 lastSbsCommand_ = -1;
  qint32 lastSpdOffset_ = -1;
  qint32 spdDividend_ = 0;
  SpdDecodeContext spd_;
  QString errorText_;
  quint8 statusCode_ = 0;
  bool started_ = false;
  // The texts the decodes of the row being built gave.
  QString sbsText_;
  qint32 sbsTextCommand_ = -1;
  QString spdText_;
};
