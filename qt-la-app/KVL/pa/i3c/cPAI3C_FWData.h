#pragma once

#include "pa/PAReportRecord.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i3c/I3CDaaTable.h"
#include "pa/i3c/I3CPacketSlot.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

class cI3CParam;
class cI3CStat;

// The I3C decoder engine: turns the analyzer's I3C bus records (SDR bytes
// with their T-bits, legacy I2C transfers, HDR-DDR/TSL/TSP words) into one
// report row per bus packet, cut at every START, repeated START and STOP,
// with the transmit errors TE0-TE5, the HDR-DDR parity and CRC-5 checks,
// the ENTDAA assignments and a RAW blob the detail view decodes again.
class cPAI3C_FWData : public cPAFWData {
 public:
  enum Cell {
    kStateCell = 0,
    kCccCell,
    kStartCell,
    kAddressCell,
    kRwCell,
    kAckCell,
    kDataCell,
    kErrorCell,
    kInfoCell,
    kEndCell,
    kRawCell,
  };
  // The blob keeps its entry counts in one byte each.
  static constexpr int kMaxBlobEntries = 255;
  static constexpr int kSlotCount = 8;

  // One HDR word as the DDR checks read it.
  struct DdrWord {
    int symbol;
    quint16 word;
    int parity;
  };

  cPAI3C_FWData(PAProtocolContext* context, int columnCount);

  void DecodeRecord() override;
  void BuildReportRow() override;
  void AppendSymbol(int symbol, int newState);

  // The capture start: time base, statistics, slots in the startup mode,
  // DAA table and the static-address file (path; empty: none).
  void StartCapture(int byteLength, bool captureFlag, const QString& staticAddressPath);
  void LoadCustomStaticAddresses(const QString& path);
  // One block of records; mode as FeedCaptureData's (3 first, 0 last).
  int Feed(const char* data, int byteLength, int mode);

  static QVector<DdrWord> BuildDdrWordList(const I3CPacketSlot& slot, bool* misaligned);
  // HDR-DDR CRC-5 of one 16-bit word folded into crc.
  static int FoldCrc5(int crc, quint16 word);
  // The RAW blob of a packet (entries beyond kMaxBlobEntries cut).
  static QByteArray MakeRawBlob(const I3CPacketSlot& slot, bool* cut);

  I3CPacketSlot packetSlots[kSlotCount];
  int currentSlot = 0;
  qint32 entdaaRound = 0;
  I3CDaaTable daaTable;
  quint8 staticI2CTable[256] = {};
  QVector<int> customStaticAddresses;
  bool overflowPending = false;
  int columnCount = 12;

 private:
  cI3CParam* Param() const;
  cI3CStat* Stat() const;
  void AppendRow(PAReportRecord* row);

  // Fields of the current record.
  qint32 tBit_ = 0;
  qint32 byte_ = 0;
  qint32 stop_ = 0;
  qint32 repeatedStart_ = 0;
  qint32 start_ = 0;
  qint32 bytePresent_ = 0;
  qint32 hwError_ = 0;
  qint32 levels_ = 0;
  // Colour of the rows a repeated START cuts from their packet.
  quint8 rowKind_ = 9;
  bool captureActive_ = false;
  PAReportRecord row_;
};
