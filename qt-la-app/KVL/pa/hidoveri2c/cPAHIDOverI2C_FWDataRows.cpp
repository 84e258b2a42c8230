// The rows of one classified HID over I2C transfer.
#include "pa/framework/PAProtocolContext.h"
#include "pa/hidoveri2c/HIDReportTables.h"
#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/hidoveri2c/cHIDOverI2CStat.h"
#include "pa/hidoveri2c/cPAHIDOverI2C_FWData.h"
#include "pa/i2c/I2CBusTables.h"

using namespace HIDReportTables;

qint64 cPAHIDOverI2C_FWData::TimeAt(qint64 index) const {
  return byteTimes_[qBound<qint64>(0, index, kMaxBytes - 1)];
}

void cPAHIDOverI2C_FWData::WriteRow(PAReportRecord& row, const QString& field, const QString& info,
                                    qint64 timeIndex) {
  row.cells[kFieldCell] = field;
  row.cells[kInfoCell] = info;
  row.timeStamp = quint64(TimeAt(timeIndex));
  AddRecord(&row);
  Stat()->SetRowIndex(GetRecordCount());
}

void cPAHIDOverI2C_FWData::BuildReportRow() {
  if (byteCount_ <= 1 || itemCount_ <= 0) return;
  cHIDOverI2CParam* param = Param();
  const int mode = param->AddressMode();
  PAReportRecord row;
  row.flags = 15;
  param->SetInt(cHIDOverI2CParam::kLastRowTenBitAt, 0);
  const int addressClass = ClassifyI2CAddress(bytes_[0]);
  if (addressClass == kI2CAddressHsMode) return;
  if (mode == 2 && addressClass == kI2CAddressTenBit) {
    if (repeatedStartIndex_ == 0) tenBitAddress_ = quint32(((bytes_[0] & 6) << 7) | bytes_[1]);
    row.cells[kAddressCell] = tenBitAddress_ | quint32(nackFlags_[1]) << 24;
    tenBit_ = true;
    param->SetInt(cHIDOverI2CParam::kLastRowTenBitAt, 1);
  } else {
    row.cells[kAddressCell] = AddressOf(mode);
  }
  row.cells[kStatusCell] = int(kI2CStart);
  int rw = (bytes_[0] & 1) ? kI2CRead : kI2CWrite;
  row.cells[kRwCell] = rw;
  row.flags = quint8(rw);
  bool keepHeader = (bytes_[0] & 1) != 0;

  auto clearHeader = [&row] {
    row.cells[kStatusCell] = QVariant();
    row.cells[kAddressCell] = QVariant();
    row.cells[kRwCell] = QVariant();
  };
  auto keepOrClear = [&] {
    if (keepHeader)
      keepHeader = false;
    else
      clearHeader();
  };

  int pairLow = 0;
  int reportIds = 0;
  int fieldIndex = 0, fieldBytes = 0;
  quint32 fieldValue = 0;
  int itemBytes = 0, itemLength = 0, itemPrefix = 0;
  quint32 itemValue = 0;
  const ReportItem* itemRow = nullptr;
  bool unknownSeen = false;
  QString dataText;
  bool outputDataSeen = false, commandDataSeen = false;
  qint64 dataTime = 0;

  for (int n = 0; n < itemCount_; ++n) {
    const qint32 item = items_[n];
    const int byte = item & 0xFF;
    if (repeatedStartIndex_ != 0 && n == repeatedStartIndex_) {
      row.cells[kStatusCell] = int(kI2CRepeatStart);
      row.cells[kAddressCell] = AddressOf(mode == 1 ? 1 : 0);
      rw = (bytes_[repeatedStartIndex_] & 1) ? kI2CRead : kI2CWrite;
      row.cells[kRwCell] = rw;
      row.flags = quint8(rw);
      keepHeader = (bytes_[repeatedStartIndex_] & 1) != 0;
    }
    const bool reportId = (item & kCommandFamily) && (item & kReportIdRole);
    if (reportId) {
      WriteRow(row, QString::asprintf("Report ID(%02X)", byte), QStringLiteral("Request"), n);
      ++reportIds;
      continue;
    }
    const int m = n + 1 - reportIds;
    const bool completes = (m % 2) == 0;
    if (!completes) pairLow = byte;
    const quint32 pair = quint32(byte << 8 | pairLow);

    if (item & (kHIDDescriptorFamily | kReportDescriptorFamily)) {
      const bool hid = (item & kHIDDescriptorFamily) != 0;
      if (item & kRegisterRole) {
        if (completes)
          WriteRow(row,
                   QString::asprintf(
                       hid ? "HID Descriptor Address (%04X)" : "Report Descriptor Address (%04X)", pair),
                   hid ? QStringLiteral("HID Descriptor") : QStringLiteral("Report Descriptor"), n);
        continue;
      }
      if (hid) {
        if (fieldIndex >= 14) continue;
        fieldValue |= quint32(byte) << (8 * fieldBytes);
        if (++fieldBytes < HIDDescriptorFieldTable[fieldIndex].length) continue;
        const QString field = DescriptorFieldText(fieldIndex, fieldValue);
        const QString info = DescriptorFieldInformation(fieldIndex, fieldValue);
        keepOrClear();
        WriteRow(row, field, info, n + 1);
        ++fieldIndex;
        fieldBytes = 0;
        fieldValue = 0;
        continue;
      }
      ++itemBytes;
      if (itemBytes == 1) {
        itemPrefix = byte;
        itemRow = FindReportItem(byte);
        if (!itemRow) {
          itemLength = 2;
          unknownSeen = true;
        } else if (itemRow->length == 1) {
          clearHeader();
          WriteRow(row, QString::asprintf("(%02X)  %s", byte, itemRow->name),
                   QStringLiteral("Report Descriptor"), n);
          itemBytes = 0;
        } else {
          itemLength = itemRow->length;
        }
        continue;
      }
      itemValue |= quint32(byte) << (8 * (itemBytes - 2));
      if (itemBytes < itemLength) continue;
      QString decoded = itemRow ? DecodeItemValue(itemRow->decoder, itemValue) : QString();
      if (decoded.isEmpty()) decoded = QString::asprintf("%02X", itemValue);
      const QString field = unknownSeen || !itemRow
                                ? QString::asprintf("(%02X %02X) ----", itemPrefix, itemValue)
                                : QString::asprintf("(%02X %02X)  %s(%s)", itemPrefix, itemValue,
                                                    itemRow->name, qPrintable(decoded));
      keepOrClear();
      WriteRow(row, field, QStringLiteral("Report Descriptor"), n + 1);
      itemBytes = 0;
      itemValue = 0;
      continue;
    }

    if (!completes) continue;
    const bool command = (item & kCommandFamily) != 0;
    if (item & kFirstRegisterRole) {
      WriteRow(row, QString::asprintf(command ? "Command Register(%04X)" : "Output Register(%04X)", pair),
               command ? QStringLiteral("Request") : QStringLiteral("Output Report"), n);
    } else if (item & kSecondFieldRole) {
      clearHeader();
      if (command) {
        const QString info = QStringLiteral("Op Code(%1);Report Type(%2);Report ID(%3h)")
                                 .arg(CommandOpCode(int(pair >> 8) & 0xF), ReportType(int(pair >> 4) & 3),
                                      QString::number(pair & 0xF, 16).toUpper());
        WriteRow(row, QString::asprintf("Command(%04X)", pair), info, n);
      } else {
        WriteRow(row, QString::asprintf("Length Field(%04X)", pair),
                 (item & kOutputReport) ? QStringLiteral("Output Report") : QStringLiteral("Input Report"),
                 n);
      }
    } else if (command && (item & kDataRegisterRole)) {
      clearHeader();
      WriteRow(row, QString::asprintf("Data Register(%04X)", pair), QStringLiteral("Request"), n);
    } else if (command && (item & kLengthFieldRole)) {
      WriteRow(row, QString::asprintf("Length Field(%04X)", pair), QStringLiteral("Request"), n);
      clearHeader();
    } else {
      dataText += QString::asprintf("%04X ", pair);
      (command ? commandDataSeen : outputDataSeen) = true;
      dataTime = n;
    }
  }
  dataText = dataText.trimmed();
  if (outputDataSeen) {
    clearHeader();
    WriteRow(row, dataText, keepHeader ? QStringLiteral("Input Report") : QStringLiteral("Output Report"),
             dataTime);
  }
  if (commandDataSeen) {
    clearHeader();
    WriteRow(row, dataText, QStringLiteral("Input Report"), dataTime);
  }
}
