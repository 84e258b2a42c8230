#pragma once

#include "pa/PAReportRecord.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CRecordFields.h"

#include <QString>
#include <QtGlobal>

class cHIDOverI2CParam;
class cHIDOverI2CStat;

// The HID over I2C decoder engine: collects one I2C transfer (START to
// STOP, repeated STARTs included), classifies it at its STOP as a HID
// descriptor read, report descriptor read, output-register write, empty
// input read, command transfer or input-report read, tags every byte with
// its role (the item list) and writes the rows of the transfer: registers,
// commands, length fields, descriptor fields, report-descriptor items and
// report data.
class cPAHIDOverI2C_FWData : public cPAFWData {
 public:
  static constexpr int kMaxBytes = 1024;

  enum Cell { kStatusCell = 0, kAddressCell, kRwCell, kFieldCell, kInfoCell };
  enum Kind {
    kUnclassified = -1,
    kHIDDescriptorRead = 0,
    kReportDescriptorRead = 1,
    kOutputWrite = 2,
    kEmptyInputRead = 3,
    kCommand = 4,
    kInputReport = 5,
  };
  // Item word bits.
  enum ItemBit : qint32 {
    kHIDDescriptorFamily = 1 << 23,
    kReportDescriptorFamily = 1 << 22,
    kCommandFamily = 1 << 21,
    kOutputFamily = 1 << 20,
    kRegisterRole = 1 << 19,
    kOutputReport = 1 << 17,
    kFirstRegisterRole = 1 << 15,
    kSecondFieldRole = 1 << 14,
    kReportIdRole = 1 << 13,
    kDataRegisterRole = 1 << 12,
    kLengthFieldRole = 1 << 11,
  };

  explicit cPAHIDOverI2C_FWData(PAProtocolContext* context);

  void DecodeRecord() override;
  void BuildReportRow() override;
  void BeginHIDCapture(int byteLength, bool keepWaveform);
  void EndHIDCapture();
  void Feed(const char* data, int byteLength, int phase);
  int ClassifyTransfer(int writeLength, int readLength, int firstByteRW, bool repeatedStartSeen);

  int columnCount = 6;
  int transferKind() const { return transferKind_; }

 private:
  cHIDOverI2CParam* Param() const;
  cHIDOverI2CStat* Stat() const;
  void StoreByte();
  void ClearTransfer();
  // A transfer that could not be completed (too long, or open at the end
  // of the capture) still shows where it was, marked as cut.
  void WriteCutRow();
  void MakeDescriptorItems(qint32 family);
  void MakeCommandItems(bool commandForm, int writeLength);
  void AddItem(int j, qint32 bits) { items_[itemCount_++] = bytes_[j] | bits; }
  void WriteRow(PAReportRecord& row, const QString& field, const QString& info, qint64 timeIndex);
  qint64 TimeAt(qint64 index) const;
  quint32 AddressOf(int addressMode) const;

  I2CRecordFields f_;
  quint32 tenBitAddress_ = 0;
  quint32 currentAddress_ = 0;
  bool tenBit_ = false;
  bool addressPending_ = false;
  qint32 lastByte_ = 0;
  bool inTransfer_ = false;
  bool repeatedStartSeen_ = false;
  bool stopPending_ = false;
  qint32 byteCount_ = 0;
  quint8 bytes_[kMaxBytes] = {};
  quint8 nackFlags_[kMaxBytes] = {};
  qint32 items_[kMaxBytes] = {};
  qint32 itemCount_ = 0;
  quint64 byteTimes_[kMaxBytes] = {};
  qint32 tenBitSecondBytes_ = 0;
  qint32 storedTenBitAddress_ = 0;
  qint32 writeLength_ = 0;
  qint32 readLength_ = 0;
  qint32 transferKind_ = kUnclassified;
  qint32 repeatedStartIndex_ = 0;
  bool captureActive_ = false;
};
