#include "pa/hidoveri2c/cPAHIDOverI2C_FWData.h"

#include "pa/framework/PAProtocolContext.h"
#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/hidoveri2c/cHIDOverI2CStat.h"
#include "pa/i2c/I2CBusTables.h"

cPAHIDOverI2C_FWData::cPAHIDOverI2C_FWData(PAProtocolContext* context) : cPAFWData(context) {
  f_.Install(*this);
}

cHIDOverI2CParam* cPAHIDOverI2C_FWData::Param() const {
  return static_cast<cHIDOverI2CParam*>(context()->param);
}

cHIDOverI2CStat* cPAHIDOverI2C_FWData::Stat() const { return static_cast<cHIDOverI2CStat*>(context()->stat); }

void cPAHIDOverI2C_FWData::Feed(const char* data, int byteLength, int phase) {
  if (phase == 3 || (byteLength > 0 && !captureActive_))
    BeginHIDCapture(byteLength, Param()->Record()[cProtocolParam::kLaModeAt] != 0);
  ClearCurrentRecord();
  if (SetCaptureData(data, byteLength)) {
    for (qint32 r = ReadNextRecord(); r != kBlockDone; r = ReadNextRecord()) {
      if (r == kDataRecord) DecodeRecord();
    }
  }
  if (phase == 0) EndHIDCapture();
}

void cPAHIDOverI2C_FWData::BeginHIDCapture(int byteLength, bool keepWaveform) {
  if (captureActive_) EndHIDCapture();
  cHIDOverI2CParam* param = Param();
  const bool laMode = param->Record()[cProtocolParam::kLaModeAt] != 0;
  BeginCapture(byteLength, keepWaveform,
               I2CConverterHeaderWords(param->GetSampleRate(), cHIDOverI2CParam::kProtocolId, laMode));
  captureActive_ = true;
  Stat()->SetRowIndex(GetRecordCount());
  inTransfer_ = repeatedStartSeen_ = stopPending_ = tenBit_ = addressPending_ = false;
  tenBitAddress_ = currentAddress_ = 0;
  tenBitSecondBytes_ = byteCount_ = writeLength_ = readLength_ = repeatedStartIndex_ = itemCount_ = 0;
  param->SetInt(cHIDOverI2CParam::kLastRowTenBitAt, 0);
  transferKind_ = kUnclassified;
}

void cPAHIDOverI2C_FWData::EndHIDCapture() {
  if (!captureActive_) return;
  if (inTransfer_ && byteCount_ > 0) WriteCutRow();
  ClearTransfer();
  EndCapture();
  Stat()->ClearStatistics();
  captureActive_ = false;
}

void cPAHIDOverI2C_FWData::ClearTransfer() {
  inTransfer_ = repeatedStartSeen_ = stopPending_ = false;
  tenBitSecondBytes_ = 0;
  currentAddress_ = 0;
  byteCount_ = writeLength_ = readLength_ = itemCount_ = repeatedStartIndex_ = 0;
}

quint32 cPAHIDOverI2C_FWData::AddressOf(int addressMode) const {
  const quint32 value = addressMode == 1 ? bytes_[0] : quint32(bytes_[0] >> 1);
  return value | quint32(nackFlags_[0]) << 24;
}

void cPAHIDOverI2C_FWData::WriteCutRow() {
  PAReportRecord row;
  row.timeStamp = byteTimes_[0];
  row.cells[kStatusCell] = int(kI2CStart);
  row.cells[kAddressCell] = AddressOf(Param()->AddressMode());
  const int rw = (bytes_[0] & 1) ? kI2CRead : kI2CWrite;
  row.cells[kRwCell] = rw;
  row.cells[kFieldCell] = QStringLiteral("%1 bytes").arg(byteCount_);
  row.cells[kInfoCell] = QStringLiteral("Transfer cut");
  row.flags = 0;
  AddRecord(&row);
  Stat()->SetRowIndex(GetRecordCount());
}

void cPAHIDOverI2C_FWData::DecodeRecord() {
  RunPerRecordHook();
  if (f_.start || f_.repeatedStart) {
    inTransfer_ = true;
    stopPending_ = false;
    repeatedStartSeen_ = f_.repeatedStart != 0;
    if (byteCount_ > 0) {
      if (!f_.repeatedStart) {
        addressPending_ = false;  // the stored bytes stay: the transfer goes on
      } else {
        if (ClassifyI2CAddress(bytes_[0]) == kI2CAddressHsMode) {
          byteCount_ = writeLength_ = readLength_ = 0;
        } else {
          repeatedStartIndex_ = byteCount_;
          writeLength_ = byteCount_ - (ClassifyI2CAddress(bytes_[0]) == kI2CAddressTenBit ? 2 : 1);
        }
        addressPending_ = true;
      }
    }
  }
  if (f_.stop) {
    stopPending_ = true;
    addressPending_ = false;
  }
  if (byteCount_ >= kMaxBytes) {
    if (inTransfer_) WriteCutRow();
    ClearTransfer();
    return;
  }
  // Bytes outside a START...STOP transfer belong to no transfer.
  if (f_.byteValid && inTransfer_) StoreByte();
  if (stopPending_ && inTransfer_) {
    readLength_ = byteCount_ - writeLength_ - 2;
    transferKind_ = byteCount_ > 0
                        ? ClassifyTransfer(writeLength_, readLength_, bytes_[0] & 1, repeatedStartSeen_)
                        : int(kUnclassified);
    Stat()->ClosePacket();
    if (transferKind_ != kUnclassified) BuildReportRow();
    ClearTransfer();
  }
}

void cPAHIDOverI2C_FWData::StoreByte() {
  const int byte = f_.data;
  const bool nack = f_.nack != 0;
  const int mode = Param()->AddressMode();
  nackFlags_[byteCount_] = quint8(nack ? 1 : 0);
  if (byteCount_ == 0) {
    if (mode == 2 && ClassifyI2CAddress(byte) == kI2CAddressTenBit) {
      if (repeatedStartSeen_) Stat()->AddTenBitReadAddress(storedTenBitAddress_, byte, nack);
    } else {
      currentAddress_ = quint32(Stat()->AddAddress(byte, nack, 7));
    }
  } else if (mode == 2 && tenBitSecondBytes_ == 0 && ClassifyI2CAddress(lastByte_) == kI2CAddressTenBit) {
    storedTenBitAddress_ = (((lastByte_ & 6) << 7) | byte) << 1;
    currentAddress_ = quint32(Stat()->AddAddress(storedTenBitAddress_, nack, 10));
    ++tenBitSecondBytes_;
    Stat()->CountDataByte();
  } else if (addressPending_) {
    currentAddress_ = quint32(Stat()->AddAddress(byte, nack, 7));
    addressPending_ = false;
  } else {
    Stat()->AddDataByte(byte, nack);
  }
  byteTimes_[byteCount_] = timePs;
  bytes_[byteCount_] = quint8(byte);
  ++byteCount_;
  lastByte_ = byte;
}

int cPAHIDOverI2C_FWData::ClassifyTransfer(int writeLength, int readLength, int firstByteRW,
                                           bool repeatedStartSeen) {
  itemCount_ = 0;
  auto byteAt = [this](int j) { return j < byteCount_ ? int(bytes_[j]) : -1; };
  int kind = kUnclassified;
  if (writeLength == 2 && readLength != 0) {
    if (byteCount_ - 1 >= 6) {
      const bool hid = byteAt(4) == 0x1E && byteAt(5) == 0x00 && byteAt(6) == 0x00 && byteAt(7) == 0x01;
      MakeDescriptorItems(hid ? kHIDDescriptorFamily : kReportDescriptorFamily);
      kind = hid ? kHIDDescriptorRead : kReportDescriptorRead;
    }
  } else if (repeatedStartSeen) {
    MakeCommandItems(true, writeLength);
    kind = kCommand;
  } else if (firstByteRW == 0) {
    if (byteCount_ - 1 >= 3) {
      // An output-register write: its length field counts itself and the
      // report, that is every byte after the register.
      const int length = byteAt(3) >= 0 && byteAt(4) >= 0 ? (byteAt(3) | byteAt(4) << 8) : -1;
      if (length == byteCount_ - 3) {
        for (int j = 1; j < byteCount_; ++j)
          AddItem(j, kOutputFamily | kOutputReport |
                         (j < 3 ? kFirstRegisterRole : (j < 5 ? kSecondFieldRole : kReportIdRole)));
        kind = kOutputWrite;
      } else {
        MakeCommandItems(true, writeLength);
        kind = kCommand;
      }
    }
  } else if (byteCount_ - 1 >= 1) {
    const int length = byteAt(1) >= 0 && byteAt(2) >= 0 ? (byteAt(1) | byteAt(2) << 8) : -1;
    if (length == writeLength && transferKind_ != kHIDDescriptorRead) {
      for (int j = 1; j < byteCount_; ++j)
        AddItem(j, kOutputFamily | (j < 3 ? kSecondFieldRole : kReportIdRole));
      kind = kEmptyInputRead;
    } else {
      MakeCommandItems(false, writeLength);
      kind = kInputReport;
    }
  }
  transferKind_ = kind;
  return kind;
}

void cPAHIDOverI2C_FWData::MakeDescriptorItems(qint32 family) {
  for (int j = 1; j < byteCount_; ++j) {
    if (j == 3) continue;  // the address byte of the read half
    AddItem(j, family | (j <= 2 ? kRegisterRole : 0));
  }
}

void cPAHIDOverI2C_FWData::MakeCommandItems(bool commandForm, int writeLength) {
  for (int j = 1; j < byteCount_; ++j) {
    if (j == repeatedStartIndex_) continue;
    qint32 role = 0;
    if (commandForm) {
      if (j < 3)
        role = kFirstRegisterRole;
      else if (j < 5)
        role = kSecondFieldRole;
      else if (j == 5)
        role = (writeLength & 1) ? kReportIdRole : kDataRegisterRole;
      else if (j <= writeLength)
        role = kDataRegisterRole;
      else if (j < writeLength + 4)
        role = kLengthFieldRole;
    }
    AddItem(j, kCommandFamily | role);
  }
}
