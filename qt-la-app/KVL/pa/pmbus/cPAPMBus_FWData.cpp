#include "pa/pmbus/cPAPMBus_FWData.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PACellText.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/pmbus/PMBusCommandNames.h"
#include "pa/pmbus/PMBusModule.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/pmbus/cPMBusStat.h"

#include <algorithm>

namespace {

QString EventText(int code) {
  switch (code) {
    case 1:
      return QStringLiteral("PEC");
    case kI2CEventPositionViolation:
    case kI2CEventStretching:
    case kI2CEventTimeout:
      return QString::fromLatin1(I2CEventText(code));
    default:
      return QString();
  }
}

}  // namespace

cPAPMBus_FWData::cPAPMBus_FWData(PAProtocolContext* context) : cPAFWData(context) { f_.Install(*this); }

cPMBusParam* cPAPMBus_FWData::Param() const { return static_cast<cPMBusParam*>(context()->param); }

cPMBusStat* cPAPMBus_FWData::Stat() const { return static_cast<cPMBusStat*>(context()->stat); }

bool cPAPMBus_FWData::CheckPEC(const quint8* bits, int bitCount) {
  if (!bits || bitCount < 8) return false;
  quint8 crc = 0;
  for (int i = 0; i < bitCount - 8; ++i) {
    const bool top = ((crc >> 7) & 1) != (bits[i] & 1);
    crc = quint8(crc << 1);
    if (top) crc ^= 0x07;
  }
  quint8 received = 0;
  for (int i = bitCount - 8; i < bitCount; ++i) received = quint8((received << 1) | (bits[i] & 1));
  return crc == received;
}

void cPAPMBus_FWData::Feed(const char* data, int byteLength, int mode) {
  if (mode == 3 || (byteLength > 0 && !started_))
    StartCapture(byteLength, Param()->Record()[cProtocolParam::kLaModeAt] != 0);
  ClearCurrentRecord();
  // The block is decoded before the capture ends: the end closes the open
  // row and releases the PEC bits the block's records still write.
  if (started_ && SetCaptureData(data, byteLength)) {
    for (qint32 r = ReadNextRecord(); r != kBlockDone; r = ReadNextRecord()) {
      if (r == kDataRecord) DecodeRecord();
    }
  }
  if (mode == 0) FinishCapture();
}

void cPAPMBus_FWData::StartCapture(int byteLength, bool writeWaveform) {
  if (started_) FinishCapture();
  cPMBusParam* param = Param();
  param->Normalize();
  const bool laMode = param->Record()[cProtocolParam::kLaModeAt] != 0;
  BeginCapture(byteLength, writeWaveform,
               I2CConverterHeaderWords(param->GetSampleRate(), cPMBusParam::kProtocolId, laMode));
  started_ = true;
  Stat()->SetRowIndex(GetRecordCount());
  SelectPMBusColumns(context(), param->AddressMode());
  byteCount_ = 0;
  inPacket_ = isRestart_ = stopSeen_ = pecError_ = awaitStart_ = false;
  closedByStart_ = true;
  eventCode_ = 0;
  eventText_.clear();
  asciiLength_ = 0;
  ascii_[0] = '\0';
  pecBitCount_ = 0;
  pecBits_.assign(128, 0);
  commandCode_ = voutMode_ = voutExponent_ = -1;
}

void cPAPMBus_FWData::CheckRowPec() {
  if (!Param()->Pec()) return;
  pecError_ = !CheckPEC(pecBits_.data(), pecBitCount_);
  if (pecError_ && eventText_.isEmpty()) eventText_ = QStringLiteral("PEC");
}

void cPAPMBus_FWData::CloseRow() {
  Stat()->OnPacketEnd();
  BuildReportRow();
  inPacket_ = isRestart_ = stopSeen_ = false;
  byteCount_ = 0;
}

void cPAPMBus_FWData::FinishCapture() {
  if (!started_) return;
  if (byteCount_ > 0) {
    // Closed as if a START followed.
    closedByStart_ = true;
    CheckRowPec();
    CloseRow();
  }
  EndCapture();
  pecBits_.clear();
  pecBits_.shrink_to_fit();
  pecBitCount_ = 0;
  Stat()->ClearStatistics();
  started_ = false;
}

void cPAPMBus_FWData::DecodeRecord() {
  RunPerRecordHook();
  lastRecordKept_ = true;
  const bool pec = Param()->Pec();
  if (f_.start || f_.repeatedStart) {
    if (byteCount_ > 0) {
      closedByStart_ = f_.start != 0;
      if (f_.start) CheckRowPec();
      CloseRow();
    }
    // A repeated START keeps the bit stream: the PEC of a write-then-read
    // transfer covers both parts.
    if (f_.start) pecBitCount_ = 0;
    inPacket_ = true;
    awaitStart_ = false;
    stopSeen_ = false;
    eventText_.clear();
    isRestart_ = f_.repeatedStart != 0 && !f_.start;
    packetStartPs = timePs;
  }
  if (f_.stop && inPacket_) stopSeen_ = true;
  const int code = f_.eventCode;
  if (code != 0 && ((pec && byteCount_ >= 2) || code == 12 || code == 13 || code == 14)) {
    eventCode_ = quint8(code);
    if (code < 15 && eventText_.isEmpty()) eventText_ = EventText(code);
  }
  if (byteCount_ >= kRowBytes) {
    inPacket_ = isRestart_ = stopSeen_ = false;
    byteCount_ = 0;
    asciiLength_ = 0;
    ascii_[0] = '\0';
    pecBitCount_ = 0;
    awaitStart_ = true;
    lastRecordKept_ = false;
    return;
  }
  if (!f_.byteValid || awaitStart_) return;
  const int byte = f_.data & 0xFF;
  const bool nack = f_.nack != 0;
  acks_[byteCount_] = nack ? 1 : 0;
  if (byteCount_ > 0) {
    if (asciiLength_ < kRowBytes) {
      ascii_[asciiLength_++] = (byte >= 0x20 && byte <= 0x7E) ? char(byte) : '.';
      ascii_[asciiLength_] = '\0';
    }
    Stat()->OnDataByte(byte, nack);
  } else {
    asciiLength_ = 0;
    ascii_[0] = '\0';
    Stat()->OnAddressByte(byte, nack, true);
  }
  bytes_[byteCount_++] = quint8(byte);
  if (pec) {
    if (pecBitCount_ + 8 > int(pecBits_.size())) pecBits_.resize(std::max<size_t>(128, pecBits_.size() * 2));
    for (int bit = 7; bit >= 0; --bit) pecBits_[size_t(pecBitCount_++)] = quint8((byte >> bit) & 1);
  }
}

void cPAPMBus_FWData::MakeDataCell(PAReportRecord* record, const quint8* bytes, const quint8* acks, int n,
                                   int command) {
  if (!record || n <= 0) return;
  if (command == 0x20) {
    voutMode_ = (bytes[0] >> 5) & 3;
    if (voutMode_ == 0) voutExponent_ = bytes[0] & 0x1F;
  }
  QByteArray cell;
  cell.reserve(6 + 2 * n);
  cell.append(char(3));
  cell.append(char(command));
  if (command == 0x21 || command == 0x8B) {
    cell.append(char(voutMode_ & 0xFF));
    cell.append(char(voutExponent_ & 0xFF));
  } else {
    cell.append(char(command));
    cell.append(char((n >> 8) & 0xFF));
  }
  cell.append(char(n & 0xFF));
  cell.append(MakeTaggedBytes2(bytes, acks, unsigned(n)));
  record->cells[kDataCell] = cell;
}

void cPAPMBus_FWData::BuildReportRow() {
  const int L = byteCount_;
  if (L <= 0) return;
  cPMBusParam* param = Param();
  const quint8* b = bytes_;
  const bool pec = param->Pec();
  const bool read = (b[0] & 1) != 0;

  PAReportRecord row;
  row.timeStamp = packetStartPs;
  row.flags = 0x0F;
  row.cells[kStatusCell] = isRestart_ ? int(kI2CRepeatStart) : int(kI2CStart);
  const int address = param->AddressMode() == 1 ? b[0] : b[0] >> 1;
  row.cells[kAddressCell] = uint(address) | (acks_[0] ? 1u << 24 : 0u);
  row.cells[kRwCell] = read ? int(kI2CRead) : int(kI2CWrite);
  row.flags = read ? 2 : 3;
  bool errorFromEvent = false;
  bool infoFromEvent = false;
  if (eventCode_ == kI2CEventPositionViolation || eventCode_ == kI2CEventTimeout) {
    row.flags = 0;
    row.cells[kErrorCell] = eventText_;
    errorFromEvent = true;
    eventCode_ = 0;
  } else if (eventCode_ == kI2CEventStretching) {
    row.cells[kInfoCell] = eventText_;
    infoFromEvent = true;
    eventCode_ = 0;
  }
  if (L > 1) {
    int dataStart = 1;
    bool extended = false;
    if (!read) {
      commandCode_ = b[1];
      row.cells[kCommandCell] = PMBusCommandText(b[1]);
      dataStart = 2;
      if (L > 2 && (b[1] == 0xFE || b[1] == 0xFF)) {
        row.cells[kExtendedCell] = int(b[2]);
        dataStart = 3;
        extended = true;
      }
    }
    const bool pecByte = pec && closedByStart_;
    const int n = L - dataStart;
    const int shown = n - (pecByte ? 1 : 0);
    if (n > 0 && shown > 0) {
      if (commandCode_ < 0)
        row.cells[kDataCell] = MakeTaggedBytes2(b + dataStart, acks_ + dataStart, unsigned(shown));
      else
        MakeDataCell(&row, b + dataStart, acks_ + dataStart, shown, commandCode_);
    }
    const int cut = std::max(0, asciiLength_ - (pecByte ? 1 : 0) - (closedByStart_ ? 0 : 1));
    row.cells[kAsciiCell] = QString::fromLatin1(ascii_, cut);
    if (pecByte && L > 2 && (stopSeen_ || (isRestart_ && !extended))) {
      row.cells[kPecCell] =
          QString::asprintf("%02X", unsigned(b[L - 1])) + (acks_[L - 1] ? QStringLiteral("*") : QString());
      row.cells[kErrorCell] = eventText_;
      if (!eventText_.isEmpty()) row.flags = 0;
      if (!infoFromEvent) row.cells[kInfoCell] = QVariant();
    } else {
      if (!errorFromEvent) row.cells[kErrorCell] = QVariant();
      if (!infoFromEvent) row.cells[kInfoCell] = QVariant();
    }
  }
  pecError_ = false;
  AddRecord(&row);
  Stat()->SetRowIndex(GetRecordCount());
}
