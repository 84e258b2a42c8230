#include "pa/smbus/cSMBusFilter.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/smbus/cPASMBus_FWData.h"
#include "pa/smbus/cSMBusParam.h"

#include <QtEndian>

cSMBusFilter::cSMBusFilter(PAProtocolContext* context) : cProtocolFilter(context, storage_) {
  ClearFilter(kRecordBytes);
}

qint32 cSMBusFilter::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cSMBusFilter::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

bool cSMBusFilter::SetFilterData(const void* record) {
  if (!record) {
    ClearFilter(kRecordBytes);
    return true;
  }
  if (!cProtocolFilter::SetFilterData(record)) return false;
  SetInt(kAddressAt, Int(kAddressAt) & 0xFF);
  SetInt(kUnusedWordAt, Int(kUnusedWordAt) & 0xFF);
  for (int i = 0; i < kMaxCommands; ++i) SetInt(kCommandsAt + 4 * i, Int(kCommandsAt + 4 * i) & 0xFF);
  for (int at : {int(kOnAt), int(kCommonFlagAt), int(kAddressSetAt), int(kCommandSetAt), int(kSpdOnlyAt),
                 int(kHideValidPecAt), int(kHideInvalidPecAt), int(kHideAckedAt), int(kHideNackedAt)})
    record_[at] = record_[at] ? 1 : 0;
  SetInt(kAddressNotAt, Int(kAddressNotAt) ? 1 : 0);
  SetInt(kCommandNotAt, Int(kCommandNotAt) ? 1 : 0);
  if (Int(kHideWritesAt) != kI2CWrite) SetInt(kHideWritesAt, 0);
  if (Int(kHideReadsAt) != kI2CRead) SetInt(kHideReadsAt, 0);
  if (quint32(Int(kCommandCountAt)) > kMaxCommands) SetInt(kCommandCountAt, kMaxCommands);
  return true;
}

bool cSMBusFilter::PrepareFilter(int) { return true; }

int cSMBusFilter::AddressMode() const {
  const PAProtocolContext* c = context();
  if (!c || !c->param) return 0;
  return static_cast<const cSMBusParam*>(c->param)->AddressMode();
}

bool cSMBusFilter::IsRowShown(int row, int) {
  if (!IsFilterOn() || !context() || !context()->engine) return true;
  PAReportRecord record;
  if (row < 0 || !context()->engine->ReadRecord(row, &record)) return true;
  return IsShown(record, row);
}

bool cSMBusFilter::IsShown(const PAReportRecord& row, int rowIndex) {
  using Cell = cPASMBus_FWData::Cell;
  const quint32 a = quint32(row.cells[Cell::kAddressCell].toUInt());
  if (record_[kAddressSetAt]) {
    const bool equal = int(a & 0xFF) == Int(kAddressAt);
    if (equal != (Int(kAddressNotAt) != 0)) return false;
  }
  if (record_[kCommandSetAt]) {
    const QString c = row.cells[Cell::kCommandCell].toString();
    int command;
    if (c.size() > 2) {
      // "Name (XX)": the byte sits before the closing parenthesis.
      bool ok = false;
      command = c.mid(c.size() - 3, 2).toInt(&ok, 16);
      if (!ok) command = -1;
      lastCommand_ = command;
    } else if (c.isEmpty()) {
      // A row without a command belongs to the command written before it.
      command = lastCommand_;
    } else {
      bool ok = false;
      command = c.toInt(&ok, 16);
      if (!ok) command = -1;
    }
    const int n = qBound(0, Int(kCommandCountAt), int(kMaxCommands));
    bool listed = false;
    for (int i = 0; i < n && !listed; ++i) listed = command >= 0 && Int(kCommandsAt + 4 * i) == command;
    if (listed != (Int(kCommandNotAt) != 0)) return false;
  }
  if (record_[kSpdOnlyAt] && ((a >> AddressMode()) & 0x70) != 0x50) return false;
  // The engine marks a PEC mismatch by the Error text "PEC"; rows without a
  // PEC cell are neither valid nor invalid.
  const QString pec = row.cells[Cell::kPecCell].toString();
  if (!pec.isEmpty()) {
    const bool invalid = row.cells[Cell::kErrorCell].toString() == QLatin1String("PEC");
    if (record_[kHideValidPecAt] && !invalid) return false;
    if (record_[kHideInvalidPecAt] && invalid) return false;
  }
  const bool nacked = (a >> 24) & 1;
  if (record_[kHideAckedAt] && !nacked && rowIndex != 0) return false;
  if (record_[kHideNackedAt] && nacked) return false;
  const int rw = row.cells[Cell::kRwCell].isValid() ? row.cells[Cell::kRwCell].toInt() : 0;
  // An unset direction (0) matches nothing, not the rows without a code.
  if (rw != 0 && (rw == Int(kHideWritesAt) || rw == Int(kHideReadsAt))) return false;
  return true;
}
