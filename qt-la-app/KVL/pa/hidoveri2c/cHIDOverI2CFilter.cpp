#include "pa/hidoveri2c/cHIDOverI2CFilter.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/hidoveri2c/cPAHIDOverI2C_FWData.h"
#include "pa/i2c/I2CBusTables.h"

#include <QtEndian>

namespace {

const char* const kHIDDescriptorFieldNames[] = {
    "HID Descriptor Address",
    "wHIDDescLength",
    "bcdVersion",
    "wReportDescLength",
    "wReportDescRegister",
    "wInputRegister",
    "wMaxInputLength",
    "wOutputRegister",
    "wMaxOutputLength",
    "wCommandRegister",
    "wDataRegister",
    "wVendorID",
    "wProductID",
    "wVersionID",
    "RESERVED",
};

}  // namespace

cHIDOverI2CFilter::cHIDOverI2CFilter(PAProtocolContext* context) : cProtocolFilter(context, storage_) {
  ClearFilter(kRecordBytes);
}

qint32 cHIDOverI2CFilter::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cHIDOverI2CFilter::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

bool cHIDOverI2CFilter::SetFilterData(const void* record) {
  rememberedRW_ = 0;
  if (!record) {
    ClearFilter(kRecordBytes);
    return true;
  }
  return cProtocolFilter::SetFilterData(record);
}

bool cHIDOverI2CFilter::PrepareFilter(int) {
  rememberedRW_ = 0;
  return true;
}

bool cHIDOverI2CFilter::IsRowShown(int row, int) {
  if (!IsFilterOn() || !context() || !context()->engine) return true;
  PAReportRecord record;
  if (!context()->engine->ReadRecord(row, &record)) return true;
  return IsShown(record);
}

bool cHIDOverI2CFilter::IsShown(const PAReportRecord& row) {
  if (!IsFilterOn()) return true;
  const QVariant rwCell = row.cells[cPAHIDOverI2C_FWData::kRwCell];
  const int rw = rwCell.isValid() ? rwCell.toInt() : 0;
  if (rw == kI2CWrite || rw == kI2CRead) rememberedRW_ = rw;
  if ((Int(kHideWritesAt) == kI2CWrite && rememberedRW_ == kI2CWrite) ||
      (Int(kHideReadsAt) == kI2CRead && rememberedRW_ == kI2CRead))
    return false;
  const bool reportRow =
      row.cells[cPAHIDOverI2C_FWData::kInfoCell].toString() == QLatin1String("Report Descriptor");
  if ((Int(kHideReportAt) && reportRow) || (Int(kHideNotReportAt) && !reportRow)) return false;
  if (!Int(kHideHIDAt) && !Int(kHideNotHIDAt)) return true;
  const QString field = row.cells[cPAHIDOverI2C_FWData::kFieldCell].toString().left(255);
  bool found = false;
  for (const char* name : kHIDDescriptorFieldNames) found = found || field.contains(QLatin1String(name));
  if ((Int(kHideHIDAt) && found) || (Int(kHideNotHIDAt) && !found)) return false;
  return true;
}
