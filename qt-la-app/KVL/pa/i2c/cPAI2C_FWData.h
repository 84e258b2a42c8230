#pragma once

#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CRecordFields.h"

#include <QtGlobal>

class cI2CParam;
class cI2CStat;

// The I2C decoder engine: turns the analyzer's bus-event records (START,
// repeated START, STOP, bytes with their acknowledge bits, clock-stretching
// events) into one report row per transfer. 7-bit, 8-bit and 10-bit
// addressing; transfers longer than a row continue in further rows.
class cPAI2C_FWData : public cPAFWData {
 public:
  static constexpr int kBufferBytes = 65536;
  // Data bytes of one row: the row's byte arrays keep a 16-bit length.
  static constexpr int kRowDataBytes = 65408;

  // Cells of a row.
  enum Cell { kStatusCell = 0, kAddressCell, kRwCell, kDataCell, kAsciiCell, kErrorCell, kInfoCell };

  explicit cPAI2C_FWData(PAProtocolContext* context);

  void DecodeRecord() override;
  void BuildReportRow() override;
  void BeginI2CCapture(int byteLength, bool keepWaveform);
  void EndI2CCapture();
  // Decodes one block of records; phase as FeedCaptureData's.
  void Feed(const char* data, int byteLength, int phase);

  bool captureActive() const { return captureActive_; }
  int columnCount = 8;

 private:
  cI2CParam* Param() const;
  cI2CStat* Stat() const;
  int InfoCell() const;
  void CloseRow();
  void ClearTransfer();
  void FirstByte();

  I2CRecordFields f_;
  quint32 tenBitAddress_ = 0;
  quint32 currentAddress_ = 0;
  bool tenBit_ = false;
  qint32 lastByte_ = 0;
  bool inPacket_ = false;
  bool startedByRepeatedStart_ = false;
  bool stopPending_ = false;
  qint32 byteCount_ = 0;
  qint32 addressKind_ = 7;
  qint32 storedTenBitAddress_ = 0;
  bool tenBitAddressKnown_ = false;
  bool awaitingSecondAddressByte_ = false;
  bool headerOnlyRead_ = false;
  bool continuation_ = false;
  qint32 firstByteOfSplit_ = -1;
  qint32 splitCount_ = 0;
  qint32 pendingEvent_ = 0;
  bool captureActive_ = false;
  quint8 bytes_[kBufferBytes] = {};
  quint8 nackFlags_[kBufferBytes] = {};
};
