#include "pa/smbus/cPASMBus_FWData.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PACellText.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/smbus/SmartBatteryDecoding.h"
#include "pa/smbus/cSMBusParam.h"
#include "pa/smbus/cSMBusStat.h"

#include <QStringList>

namespace {

struct AddressClass {
  int value;
  int mask;
  int rw;
  const char* name;
};

const AddressClass kAddressClasses[14] = {
    {0x00, 0x7F, 0, "General Call Address"},
    {0x00, 0x7F, 1, "START byte"},
    {0x01, 0x7F, -1, "CBUS address"},
    {0x02, 0x7F, -1, "Address reserved for different bus format"},
    {0x03, 0x7F, -1, "Reserved for future use"},
    {0x04, 0x7C, -1, "Reserved for future use"},
    {0x28, 0x7F, -1, "Reserved for ACCESS.bus host"},
    {0x37, 0x7F, -1, "Reserved for ACCESS.bus default address"},
    {0x78, 0x7C, -1, "10-bit slave addressing"},
    {0x7C, 0x7C, -1, "Reserved for future use"},
    {0x08, 0x7F, -1, "SMBus Host"},
    {0x0C, 0x7F, -1, "SMBus Alert Response Address"},
    {0x61, 0x7F, -1, "SMBus Device Default Address"},
    {0, 0, -1, " "},
};

constexpr int kDefaultClass = 13;

QString ErrorText(int code) {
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

QString Hex2(int v) { return QString::asprintf("%02X", unsigned(v & 0xFF)); }

constexpr int kSmartBatteryAddress = 0x0B;

}  // namespace

cPASMBus_FWData::cPASMBus_FWData(PAProtocolContext* context) : cPAFWData(context) { f_.Install(*this); }

cSMBusParam* cPASMBus_FWData::Param() const { return static_cast<cSMBusParam*>(context()->param); }

cSMBusStat* cPASMBus_FWData::Stat() const { return static_cast<cSMBusStat*>(context()->stat); }

int cPASMBus_FWData::ClassifyAddress(int byte) {
  const int a = (byte & 0xFF) >> 1;
  for (int i = 0; i < kDefaultClass; ++i) {
    const AddressClass& c = kAddressClasses[i];
    if ((a & c.mask) == c.value && (c.rw < 0 || (byte & 1) == c.rw)) return i;
  }
  return kDefaultClass;
}

bool cPASMBus_FWData::CheckPEC(const quint8* bits, int bitCount) {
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

void cPASMBus_FWData::Feed(const char* data, int byteLength, int mode) {
  if (mode == 3 || (byteLength > 0 && !started_))
    StartCapture(byteLength, Param()->Record()[cProtocolParam::kLaModeAt] != 0);
  ClearCurrentRecord();
  if (SetCaptureData(data, byteLength)) {
    for (qint32 r = ReadNextRecord(); r != kBlockDone; r = ReadNextRecord()) {
      if (r == kDataRecord) DecodeRecord();
    }
  }
  if (mode == 0) FinishCapture();
}

void cPASMBus_FWData::StartCapture(int byteLength, bool flag) {
  if (started_) FinishCapture();
  cSMBusParam* param = Param();
  param->Normalize();
  const bool laMode = param->Record()[cProtocolParam::kLaModeAt] != 0;
  BeginCapture(byteLength, flag,
               I2CConverterHeaderWords(param->GetSampleRate(), cSMBusParam::kProtocolId, laMode));
  started_ = true;
  Stat()->SetRowIndex(GetRecordCount());
  inPacket_ = stopSeen_ = repeatedStart_ = false;
  count_ = 0;
  pecBits_.assign(128, 0);
  pecBitCount_ = 0;
  lastSbsCommand_ = lastSpdOffset_ = -1;
  pecError_ = false;
  writeCount_ = readCount_ = 0;
  spdDividend_ = 0;
  spd_ = SpdDecodeContext();
  statusCode_ = 0;
  errorText_.clear();
}

void cPASMBus_FWData::FinishCapture() {
  if (!started_) return;
  if (count_ > 0) {
    ReportPacket();
    count_ = 0;
  }
  EndCapture();
  pecBits_.clear();
  pecBits_.shrink_to_fit();
  pecBitCount_ = 0;
  Stat()->ClearStatistics();
  started_ = false;
}

void cPASMBus_FWData::ReportPacket() {
  Stat()->OnPacketEnd();
  BuildReportRow();
}

void cPASMBus_FWData::AppendPecBits(int byte) {
  for (int bit = 7; bit >= 0; --bit) {
    if (pecBitCount_ >= int(pecBits_.size())) pecBits_.resize(pecBits_.empty() ? 128 : pecBits_.size() * 2);
    pecBits_[size_t(pecBitCount_++)] = quint8((byte >> bit) & 1);
  }
}

void cPASMBus_FWData::DecodeRecord() {
  RunPerRecordHook();
  const bool pec = Param()->Pec();
  if (f_.start || f_.repeatedStart) {
    if (count_ > 0) {
      ReportPacket();
      count_ = 0;
    }
    inPacket_ = true;
    stopSeen_ = false;
    errorText_.clear();
    repeatedStart_ = f_.repeatedStart != 0;
    packetStartPs = timePs;
    if (!f_.repeatedStart) {
      writeCount_ = readCount_ = 0;
      pecBitCount_ = 0;
    }
  }
  if (f_.stop && inPacket_) stopSeen_ = true;
  const int code = f_.eventCode;
  if (code != 0 && ((pec && count_ >= 2) || code == 12 || code == 13 || code == 14)) {
    statusCode_ = quint8(code);
    if (code < 15 && errorText_.isEmpty()) errorText_ = ErrorText(code);
  }
  if (count_ >= kPacketBytes) {
    // Too long for a row: dropped, and the bus is read again from the next
    // START.
    Stat()->DiscardAscii();
    inPacket_ = repeatedStart_ = stopSeen_ = false;
    count_ = writeCount_ = readCount_ = pecBitCount_ = 0;
    lastSbsCommand_ = lastSpdOffset_ = -1;
    return;
  }
  if (f_.byteValid && inPacket_) {
    const int byte = f_.data & 0xFF;
    const bool nack = f_.nack != 0;
    nacks_[count_] = nack ? 1 : 0;
    if (count_ == 0) {
      Stat()->OnAddressByte(byte, nack);
    } else {
      Stat()->PushAsciiChar(byte);
      Stat()->OnDataByte(byte, nack);
    }
    bytes_[count_++] = quint8(byte);
    if (pec) AppendPecBits(byte);
    if (bytes_[0] & 1)
      ++readCount_;
    else
      ++writeCount_;
  }
  if (stopSeen_ && inPacket_) {
    if (pec && count_ >= 2) {
      pecError_ = !CheckPEC(pecBits_.data(), pecBitCount_);
      if (pecError_ && errorText_.isEmpty()) errorText_ = QStringLiteral("PEC");
    }
    ReportPacket();
    inPacket_ = repeatedStart_ = stopSeen_ = false;
    count_ = writeCount_ = readCount_ = pecBitCount_ = 0;
  }
}

void cPASMBus_FWData::DecodeValues(int start, int count) {
  const int L = count_;
  const quint8* b = bytes_;
  const bool battery = (b[0] >> 1) == kSmartBatteryAddress;
  const bool spd = ((b[0] >> 1) & 0x70) == 0x50;
  if (!battery && !spd) return;
  int values[kPacketBytes];
  for (int i = 0; i < L; ++i) values[i] = b[i];
  // Never past the packet, whatever the shape arithmetic gave.
  const int n = start >= 0 && start < L ? std::min(count, L - start) : 0;
  if (battery) {
    SbsDecodeValue(lastSbsCommand_, values, n, start, &sbsText_);
    sbsTextCommand_ = lastSbsCommand_;
  }
  if (spd) {
    SpdSetDividend(spd_, spdDividend_);
    SpdDecodeByte(spd_, lastSpdOffset_, values, n, start, &spdText_);
    if (start >= 0 && start < L) spdDividend_ = values[start];
  }
}

void cPASMBus_FWData::BuildReportRow() {
  const int L = count_;
  if (L <= 0) return;
  cSMBusParam* param = Param();
  cSMBusStat* stat = Stat();
  const quint8* b = bytes_;
  const int P = param->Pec() ? 1 : 0;
  const int W = writeCount_;
  const int R = readCount_;
  const bool S = stopSeen_;
  const bool Sr = repeatedStart_;
  const bool write = (b[0] & 1) == 0;
  const bool hasCommand = write && !Sr && ((L - P >= 2 && W - P >= 3) || (W == 2 && R == 0 && !S));
  const bool split = W >= 5 && R == 0 && !S;
  bool block = (W - P >= 5 && R == 0) || (W == 2 && R - P >= 4) || (W >= 5 && R - P >= 4) || split;
  if (write) block = block && hasCommand;
  const bool battery = (b[0] >> 1) == kSmartBatteryAddress;
  const bool spd = ((b[0] >> 1) & 0x70) == 0x50;
  sbsText_.clear();
  spdText_.clear();
  sbsTextCommand_ = -1;

  PAReportRecord row;
  row.timeStamp = packetStartPs;
  row.cells[kStatusCell] = Sr ? int(kI2CRepeatStart) : int(kI2CStart);
  const int address = param->AddressMode() == 1 ? b[0] : b[0] >> 1;
  row.cells[kAddressCell] = address | (nacks_[0] ? 1 << 24 : 0);
  row.cells[kRwCell] = write ? int(kI2CWrite) : int(kI2CRead);
  row.flags = write ? 3 : 2;
  const int addressClass = ClassifyAddress(b[0]);
  bool infoSet = false;
  if (statusCode_ == kI2CEventPositionViolation || statusCode_ == kI2CEventTimeout) {
    row.cells[kErrorCell] = errorText_;
    row.flags = 0;
    statusCode_ = 0;
  } else if (statusCode_ == kI2CEventStretching) {
    row.cells[kInfoCell] = errorText_;
    infoSet = true;
    statusCode_ = 0;
  }
  auto data = [&](int from, int n) {
    if (n <= 0 || from >= L) return;
    n = std::min(n, L - from);
    row.cells[kDataCell] = MakeTaggedBytes2(b + from, nacks_ + from, unsigned(n));
  };
  if (L <= 1) {
    for (int c :
         {int(kCommandCell), int(kDataCell), int(kAsciiCell), int(kPecCell), int(kErrorCell), int(kInfoCell)})
      row.cells[c] = QVariant();
    AddRecord(&row);
    stat->SetRowIndex(GetRecordCount());
    return;
  }
  if (hasCommand) {
    QString command = Hex2(b[1]);
    if (battery) {
      lastSbsCommand_ = b[1];
      QString name;
      SbsCommandName(b[1], &name);
      command = QStringLiteral("%1 (%2)").arg(name, Hex2(b[1]));
    } else if (spd) {
      lastSpdOffset_ = b[1];
      QString name;
      SpdByteName(b[1], &name);
      command = QStringLiteral("%1 (%2)").arg(name, Hex2(b[1]));
    }
    row.cells[kCommandCell] = command;
    if (!block) {
      if (L >= 3) {
        data(2, L - P - 2);
        DecodeValues(2, L - P - 2);
        row.cells[kAsciiCell] = stat->AsciiText(1, S ? P : 0);
      }
    } else {
      const bool counted = b[2] == L - P - 3;
      const bool fixedWidth = !counted && (L - P == 6 || L - P == 10);
      if (counted) row.cells[kByteCountCell] = int(b[2]);
      if (split) {
        data(3, L - 3);
        DecodeValues(3, L - 3);
        row.cells[kAsciiCell] = stat->AsciiText(2, 0);
      } else {
        if (fixedWidth)
          data(2, L - P - 2);
        else
          data(3, L - P - 3);
        DecodeValues(3, L - P - 3);
        row.cells[kAsciiCell] = stat->AsciiText(2, P);
      }
    }
  } else {
    if (!block) {
      data(1, L - P - 1);
      DecodeValues(1, L - P - 1);
      lastSbsCommand_ = -1;
      row.cells[kAsciiCell] = stat->AsciiText(0, S ? P : 0);
    } else {
      const bool counted = b[1] == L - P - 2;
      const bool fixedWidth = !counted && (L - P == 5 || L - P == 9);
      if (counted) row.cells[kByteCountCell] = int(b[1]);
      if (L >= 3) {
        if (fixedWidth)
          data(1, L - P - 1);
        else
          data(2, L - P - 2);
        DecodeValues(2, L - P - 2);
        row.cells[kAsciiCell] = stat->AsciiText(1, P);
      }
    }
  }
  if (P == 1 && L >= 2) {
    if (pecError_ || S) {
      row.cells[kPecCell] = Hex2(b[L - 1]) + (nacks_[L - 1] ? QStringLiteral("*") : QString());
      row.cells[kErrorCell] = errorText_;
      if (!errorText_.isEmpty()) row.flags = 0;
      pecError_ = false;
    } else if (!split && L > 2) {
      // Cut short by a START or the end of the capture: no PEC byte to
      // tell apart, every byte after the command is data.
      row.cells[kDataCell] = QVariant();
      data(2, L - 2);
      DecodeValues(2, L - P - 2);
    }
  }
  if (battery && !sbsText_.isEmpty())
    row.cells[kInfoCell] = sbsText_;
  else if (spd && !spdText_.isEmpty())
    row.cells[kInfoCell] = spdText_;
  else if (!infoSet)
    row.cells[kInfoCell] = QString::fromLatin1(kAddressClasses[addressClass].name);

  if (battery && !sbsText_.isEmpty() && (sbsTextCommand_ == 3 || sbsTextCommand_ == 22)) {
    const QStringList pieces = sbsText_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!pieces.isEmpty()) row.cells[kInfoCell] = pieces[0];
    AddRecord(&row);
    stat->SetRowIndex(GetRecordCount());
    for (int i = 1; i < pieces.size(); ++i) {
      PAReportRecord more;
      more.timeStamp = row.timeStamp;
      more.flags = row.flags;
      more.cells[kByteCountCell] = row.cells[kByteCountCell];
      more.cells[kInfoCell] = pieces[i];
      AddRecord(&more);
      stat->SetRowIndex(GetRecordCount());
    }
    return;
  }
  AddRecord(&row);
  stat->SetRowIndex(GetRecordCount());
}
