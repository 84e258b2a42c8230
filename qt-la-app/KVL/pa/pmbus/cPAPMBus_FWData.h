#pragma once

#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CRecordFields.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class cPMBusParam;
class cPMBusStat;
class PAReportRecord;

// The PMBus decoder engine: one report row per transfer segment, cut at
// every START and repeated START, with the command name, the data, its
// ASCII form and the PEC. The PEC of a write-then-read transfer covers both
// parts. The command of a write row, and the last VOUT_MODE, carry over to
// the rows after it so that their data can be decoded.
class cPAPMBus_FWData : public cPAFWData {
 public:
  static constexpr int kRowBytes = 1024;

  enum Cell {
    kStatusCell = 0,
    kAddressCell,
    kRwCell,
    kExtendedCell,
    kCommandCell,
    kDataCell,
    kAsciiCell,
    kPecCell,
    kErrorCell,
    kInfoCell
  };

  explicit cPAPMBus_FWData(PAProtocolContext* context);

  void DecodeRecord() override;
  void BuildReportRow() override;
  void StartCapture(int byteLength, bool writeWaveform);
  void FinishCapture();
  // Decodes one block of records; mode as FeedCaptureData's.
  void Feed(const char* data, int byteLength, int mode);
  // false when the last record dropped an over-long row.
  bool lastRecordKept() const { return lastRecordKept_; }

  // SMBus PEC (CRC-8, polynomial 0x07, initial 0) over all bits but the
  // last 8, compared with the last 8; false with fewer than 8 bits.
  static bool CheckPEC(const quint8* bits, int bitCount);
  // Command data cell: tag 3, command, VOUT mode and exponent (or the
  // command and the count's high byte), the count's low byte, then the
  // tagged bytes and acknowledge flags.
  void MakeDataCell(PAReportRecord* record, const quint8* bytes, const quint8* acks, int n, int command);

  int columnCount = 11;
  int commandCode() const { return commandCode_; }
  int voutMode() const { return voutMode_; }
  int voutExponent() const { return voutExponent_; }

 private:
  cPMBusParam* Param() const;
  cPMBusStat* Stat() const;
  void CheckRowPec();
  void CloseRow();

  I2CRecordFields f_;
  qint32 byteCount_ = 0;
  quint8 bytes_[kRowBytes] = {};
  quint8 acks_[kRowBytes] = {};
  // Each engine has its own text: two pages decoding at once never mix
  // their characters.
  char ascii_[kRowBytes + 1] = {};
  int asciiLength_ = 0;
  bool inPacket_ = false;
  bool isRestart_ = false;
  bool stopSeen_ = false;
  bool pecError_ = false;
  // After a row too long to keep, bytes count again only after a START.
  bool awaitStart_ = false;
  // The record that closes the row had START (else repeated START).
  bool closedByStart_ = true;
  std::vector<quint8> pecBits_;
  qint32 pecBitCount_ = 0;
  QString eventText_;
  quint8 eventCode_ = 0;
  qint32 commandCode_ = -1;
  qint32 voutMode_ = -1;
  qint32 voutExponent_ = -1;
  bool started_ = false;
  bool lastRecordKept_ = true;
};
