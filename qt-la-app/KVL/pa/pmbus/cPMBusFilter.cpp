#include "pa/pmbus/cPMBusFilter.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/pmbus/cPAPMBus_FWData.h"

#include <QtEndian>

cPMBusFilter::cPMBusFilter(PAProtocolContext* context) : cProtocolFilter(context, storage_) {
  ClearFilter(kRecordBytes);
}

qint32 cPMBusFilter::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cPMBusFilter::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

bool cPMBusFilter::SetFilterData(const void* record) {
  if (!record) {
    ClearFilter(kRecordBytes);
    return true;
  }
  if (qFromLittleEndian<qint32>(record) != kRecordBytes) return false;
  if (!cProtocolFilter::SetFilterData(record)) return false;
  SetInt(kAddressAt, Int(kAddressAt) & 0xFF);
  SetInt(kCommandAt, Int(kCommandAt) & 0xFF);
  for (int at : {int(kAddressSetAt), int(kCommandSetAt), int(kHideValidPecAt), int(kHideInvalidPecAt),
                 int(kHideAckedAt), int(kHideNackedAt)})
    record_[at] = record_[at] ? 1 : 0;
  SetInt(kOnAt, Int(kOnAt) ? 1 : 0);
  SetInt(kAddressNotAt, Int(kAddressNotAt) ? 1 : 0);
  SetInt(kCommandNotAt, Int(kCommandNotAt) ? 1 : 0);
  if (Int(kHideWritesAt) != kI2CWrite) SetInt(kHideWritesAt, 0);
  if (Int(kHideReadsAt) != kI2CRead) SetInt(kHideReadsAt, 0);
  return true;
}

bool cPMBusFilter::PrepareFilter(int) { return true; }

bool cPMBusFilter::IsRowShown(int row, int) {
  if (!IsFilterOn() || !context() || !context()->engine) return true;
  PAReportRecord record;
  if (row < 0 || !context()->engine->ReadRecord(row, &record)) return true;
  return IsShown(record);
}

bool cPMBusFilter::IsShown(const PAReportRecord& row) const {
  using Cell = cPAPMBus_FWData::Cell;
  const quint32 a = quint32(row.cells[Cell::kAddressCell].toUInt());
  if (record_[kAddressSetAt]) {
    const bool equal = int(a & 0xFF) == Int(kAddressAt);
    if (equal != (Int(kAddressNotAt) != 0)) return false;
  }
  if (record_[kCommandSetAt]) {
    const QString t = row.cells[Cell::kCommandCell].toString();
    bool ok = false;
    int v;
    if (t.size() > 2) {
      // "NAME (XX)": the code sits after the opening bracket of the end.
      v = t.right(4).mid(1, 2).toInt(&ok, 16);
    } else {
      v = t.toInt(&ok, 16);
    }
    if (!ok) v = -1;
    if ((v == Int(kCommandAt)) != (Int(kCommandNotAt) != 0)) return false;
  }
  // The engine marks a PEC mismatch by the Error text "PEC"; rows without a
  // PEC cell are neither valid nor invalid.
  if (!row.cells[Cell::kPecCell].toString().isEmpty()) {
    const bool invalid = row.cells[Cell::kErrorCell].toString() == QLatin1String("PEC");
    if (record_[kHideValidPecAt] && !invalid) return false;
    if (record_[kHideInvalidPecAt] && invalid) return false;
  }
  const bool nacked = (a >> 24) & 1;
  if (record_[kHideAckedAt] && !nacked) return false;
  if (record_[kHideNackedAt] && nacked) return false;
  const int rw = row.cells[Cell::kRwCell].isValid() ? row.cells[Cell::kRwCell].toInt() : 0;
  // An unset direction (0) matches nothing, not the rows without a code.
  if (rw != 0 && (rw == Int(kHideWritesAt) || rw == Int(kHideReadsAt))) return false;
  return true;
}
