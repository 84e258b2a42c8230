#include "pa/i2c/cPAI2C_FWData.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/cI2CParam.h"
#include "pa/i2c/cI2CStat.h"

#include <QByteArray>
#include <QVector>

namespace {

// Tag 2, the n bytes, then their n acknowledge flags.
QByteArray MakeTaggedBytes2(const quint8* bytes, const quint8* flags, int n) {
  QByteArray out;
  out.reserve(1 + 2 * n);
  out.append(char(2));
  out.append(reinterpret_cast<const char*>(bytes), n);
  out.append(reinterpret_cast<const char*>(flags), n);
  return out;
}

// Texts every row takes, made once and shared by the rows' cells.
const QString& HexByteText(int value) {
  static const QVector<QString> texts = [] {
    QVector<QString> t;
    for (int v = 0; v < 256; ++v) t << QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    return t;
  }();
  return texts[value & 0xFF];
}

const QString& AddressClassText(int byte) {
  static const QVector<QString> texts = [] {
    QVector<QString> t;
    for (const I2CReservedAddress& row : I2CReservedAddressTable) t << QString::fromLatin1(row.text);
    return t;
  }();
  return texts[ClassifyI2CAddress(byte)];
}

}  // namespace

cPAI2C_FWData::cPAI2C_FWData(PAProtocolContext* context) : cPAFWData(context) { f_.Install(*this); }

cI2CParam* cPAI2C_FWData::Param() const { return static_cast<cI2CParam*>(context()->param); }

cI2CStat* cPAI2C_FWData::Stat() const { return static_cast<cI2CStat*>(context()->stat); }

int cPAI2C_FWData::InfoCell() const {
  return Param()->LayoutRevision() >= cI2CParam::kLayoutRevision ? kInfoCell : kErrorCell;
}

void cPAI2C_FWData::Feed(const char* data, int byteLength, int phase) {
  if (phase == 3 || (byteLength > 0 && !captureActive_))
    BeginI2CCapture(byteLength, Param()->Record()[cProtocolParam::kLaModeAt] != 0);
  ClearCurrentRecord();
  if (SetCaptureData(data, byteLength)) {
    for (qint32 r = ReadNextRecord(); r != kBlockDone; r = ReadNextRecord()) {
      if (r == kDataRecord) DecodeRecord();
    }
  }
  if (phase == 0) EndI2CCapture();
}

void cPAI2C_FWData::BeginI2CCapture(int byteLength, bool keepWaveform) {
  if (captureActive_) EndI2CCapture();
  cI2CParam* param = Param();
  param->Validate();
  const bool laMode = param->Record()[cProtocolParam::kLaModeAt] != 0;
  BeginCapture(byteLength, keepWaveform,
               I2CConverterHeaderWords(param->GetSampleRate(), cI2CParam::kProtocolId, laMode));
  captureActive_ = true;
  Stat()->SetRowIndex(GetRecordCount());
  inPacket_ = startedByRepeatedStart_ = stopPending_ = tenBit_ = false;
  tenBitAddress_ = currentAddress_ = 0;
  storedTenBitAddress_ = 0;
  tenBitAddressKnown_ = awaitingSecondAddressByte_ = headerOnlyRead_ = continuation_ = false;
  splitCount_ = pendingEvent_ = byteCount_ = 0;
  firstByteOfSplit_ = -1;
  param->SetInt(cI2CParam::kLastRowTenBitAt, 0);
  const int mode = param->AddressMode();
  addressKind_ = mode == 1 ? 8 : (mode == 2 ? 10 : 7);
  PAReportRecord legend;
  legend.timeStamp = 0;
  legend.flags = 15;
  legend.cells[InfoCell()] = QStringLiteral("* = NACK");
  AddRecord(&legend);
}

void cPAI2C_FWData::EndI2CCapture() {
  if (!captureActive_) return;
  if (byteCount_ > 0) {
    Stat()->ClosePacket();
    BuildReportRow();
    byteCount_ = 0;
  }
  Stat()->ClearStatistics();
  EndCapture();
  captureActive_ = false;
}

void cPAI2C_FWData::CloseRow() {
  Stat()->ClosePacket();
  BuildReportRow();
  byteCount_ = 0;
}

void cPAI2C_FWData::ClearTransfer() {
  inPacket_ = startedByRepeatedStart_ = stopPending_ = false;
  continuation_ = awaitingSecondAddressByte_ = headerOnlyRead_ = tenBit_ = false;
  byteCount_ = 0;
}

void cPAI2C_FWData::FirstByte() {
  const int byte = f_.data;
  const bool nack = f_.nack != 0;
  const int mode = Param()->AddressMode();
  addressKind_ = mode == 1 ? 8 : 7;
  if (mode == 1 || ClassifyI2CAddress(byte) != kI2CAddressTenBit) {
    tenBit_ = awaitingSecondAddressByte_ = headerOnlyRead_ = tenBitAddressKnown_ = false;
    currentAddress_ = quint32(Stat()->AddAddress(byte, nack, addressKind_));
    return;
  }
  const bool read = (byte & 1) != 0;
  if (read && startedByRepeatedStart_ && tenBitAddressKnown_ &&
      ((byte >> 1) & 3) == ((storedTenBitAddress_ >> 9) & 3)) {
    // The read half of a 10-bit transfer, addressed by its header alone.
    addressKind_ = 10;
    tenBit_ = true;
    headerOnlyRead_ = true;
    awaitingSecondAddressByte_ = false;
    Stat()->AddTenBitReadAddress(storedTenBitAddress_, byte, nack);
  } else if (!read) {
    addressKind_ = 10;
    awaitingSecondAddressByte_ = true;
    tenBit_ = headerOnlyRead_ = tenBitAddressKnown_ = false;
  } else {
    addressKind_ = 7;
    tenBit_ = awaitingSecondAddressByte_ = headerOnlyRead_ = tenBitAddressKnown_ = false;
    currentAddress_ = quint32(Stat()->AddAddress(byte, nack, 7));
  }
}

void cPAI2C_FWData::DecodeRecord() {
  RunPerRecordHook();
  if (f_.eventCode >= kI2CEventPositionViolation && f_.eventCode <= kI2CEventTimeout)
    pendingEvent_ = f_.eventCode;
  if (f_.start || f_.repeatedStart) {
    if (byteCount_ > 0) CloseRow();
    inPacket_ = true;
    stopPending_ = false;
    startedByRepeatedStart_ = f_.repeatedStart != 0;
    continuation_ = false;
    firstByteOfSplit_ = -1;
    splitCount_ = 0;
    awaitingSecondAddressByte_ = headerOnlyRead_ = tenBit_ = false;
    if (!f_.repeatedStart) {
      tenBitAddressKnown_ = false;
      storedTenBitAddress_ = 0;
    }
    packetStartPs = timePs;
  }
  if (f_.stop && inPacket_) stopPending_ = true;
  if (byteCount_ >= kBufferBytes) {
    ClearTransfer();
    continuation_ = false;
    Stat()->ResetPacketText();
    return;
  }
  if (f_.byteValid && inPacket_) {
    const int byte = f_.data;
    const bool nack = f_.nack != 0;
    bool dataByte = false;
    if (byteCount_ == 0 && !continuation_) {
      FirstByte();
    } else if (addressKind_ == 10 && awaitingSecondAddressByte_) {
      tenBitAddress_ = quint32(((bytes_[0] & 6) << 7) | byte);
      storedTenBitAddress_ = qint32(tenBitAddress_ << 1);
      tenBitAddressKnown_ = true;
      awaitingSecondAddressByte_ = false;
      tenBit_ = true;
      currentAddress_ = quint32(Stat()->AddAddress(storedTenBitAddress_, nack, 10));
    } else {
      dataByte = true;
      if (byteCount_ >= (continuation_ ? kRowDataBytes : kRowDataBytes + 1)) {
        if (firstByteOfSplit_ == -1) firstByteOfSplit_ = bytes_[0];
        Stat()->FlushDataRows();
        BuildReportRow();
        byteCount_ = 0;
        Stat()->ResetPacketText();
        ++splitCount_;
        packetStartPs = timePs;
        continuation_ = true;
      }
    }
    nackFlags_[byteCount_] = quint8(nack ? 1 : 0);
    bytes_[byteCount_] = quint8(byte);
    ++byteCount_;
    lastByte_ = byte;
    if (dataByte) Stat()->AddData(byte, nack);
  }
  if (stopPending_ && inPacket_) {
    if (byteCount_ > 0) Stat()->ClosePacket();
    BuildReportRow();
    ClearTransfer();
    currentAddress_ = 0;
    splitCount_ = 0;
    tenBitAddressKnown_ = false;
  }
}

void cPAI2C_FWData::BuildReportRow() {
  if (byteCount_ <= 0) return;
  cI2CParam* param = Param();
  const bool current = param->LayoutRevision() >= cI2CParam::kLayoutRevision;
  PAReportRecord row;
  row.timeStamp = packetStartPs;
  row.flags = 15;
  const int infoCell = InfoCell();
  const int firstByte = continuation_ ? firstByteOfSplit_ : bytes_[0];
  const int rw = (firstByte & 1) ? kI2CRead : kI2CWrite;
  param->SetInt(cI2CParam::kLastRowTenBitAt, tenBit_ ? 1 : 0);
  if (!continuation_) {
    row.cells[kStatusCell] = startedByRepeatedStart_ ? int(kI2CRepeatStart) : int(kI2CStart);
    QString address;
    bool nack;
    if (tenBit_) {
      nack = headerOnlyRead_ ? nackFlags_[0] : (byteCount_ > 1 && nackFlags_[1]);
      address = QStringLiteral("%1").arg(tenBitAddress_ & 0x3FF, 3, 16, QLatin1Char('0')).toUpper();
    } else {
      nack = nackFlags_[0] != 0;
      const int value = param->AddressMode() == 1 ? bytes_[0] : bytes_[0] >> 1;
      address = HexByteText(value);
    }
    if (nack) address += QLatin1Char('*');
    row.cells[kAddressCell] = address;
    row.cells[infoCell] = AddressClassText(bytes_[0]);
  }
  row.cells[kRwCell] = rw;
  row.flags = quint8(rw);
  const int o = continuation_ ? 0 : (tenBit_ ? (headerOnlyRead_ ? 1 : 2) : 1);
  if (byteCount_ > o) {
    row.cells[kDataCell] = MakeTaggedBytes2(bytes_ + o, nackFlags_ + o, byteCount_ - o);
    row.cells[kAsciiCell] = Stat()->GetAsciiText(0);
  }
  if (pendingEvent_) {
    if (const char* text = I2CEventText(pendingEvent_)) {
      if (current && pendingEvent_ != kI2CEventStretching) {
        row.flags = 0;
        row.cells[kErrorCell] = QString::fromLatin1(text);
      } else {
        row.cells[infoCell] = QString::fromLatin1(text);
      }
    }
    pendingEvent_ = 0;
  }
  AddRecord(&row);
  Stat()->SetRowIndex(GetRecordCount());
}
