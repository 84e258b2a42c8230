#include "pa/i2c/cI2CFilter.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/cPAI2C_FWData.h"

#include <QtEndian>

#include <algorithm>

cI2CFilter::cI2CFilter(PAProtocolContext* context) : cProtocolFilter(context, storage_) {
  ClearFilter(kRecordBytes);
}

qint32 cI2CFilter::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cI2CFilter::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

bool cI2CFilter::SetFilterData(const void* record) {
  if (!record) {
    ClearFilter(kRecordBytes);
    return true;
  }
  if (!cProtocolFilter::SetFilterData(record)) return false;
  record_[kCommonFlagAt] = record_[kCommonFlagAt] ? 1 : 0;
  record_[kOnAt] = record_[kOnAt] ? 1 : 0;
  SetInt(kAddressAt, Int(kAddressAt) & 0xFF);
  SetInt(kTenBitAddressAt, Int(kTenBitAddressAt) & 0x3FF);
  for (int at :
       {int(kAddressNotAt), int(kTenBitNotAt), int(kHideAckedAt), int(kHideNackedAt), int(kPatternNotAt)})
    SetInt(at, Int(at) ? 1 : 0);
  for (int at : {int(kAddressSetAt), int(kTenBitSetAt), int(kPatternSetAt)})
    record_[at] = record_[at] ? 1 : 0;
  if (Int(kHideWritesAt) != kI2CWrite) SetInt(kHideWritesAt, 0);
  if (Int(kHideReadsAt) != kI2CRead) SetInt(kHideReadsAt, 0);
  SetInt(kPatternCountAt, std::clamp(Int(kPatternCountAt), 0, kMaxPattern));
  for (int i = 0; i < kMaxPattern; ++i) SetInt(kPatternAt + 4 * i, Int(kPatternAt + 4 * i) & 0xFF);
  return true;
}

bool cI2CFilter::PrepareFilter(int) { return true; }

bool cI2CFilter::IsRowShown(int row, int) {
  if (!IsFilterOn() || !context() || !context()->engine) return true;
  const cPAFWData* engine = context()->engine;
  PAReportRecord record;
  if (!engine->ReadRecord(row, &record)) return true;
  QString address = record.cells[cPAI2C_FWData::kAddressCell].toString();
  if (address.isEmpty() && record.cells[cPAI2C_FWData::kDataCell].isValid()) {
    // A continuation row belongs to the address of the row it continues.
    PAReportRecord earlier;
    for (qint64 r = row - 1; r >= 0 && address.isEmpty(); --r) {
      if (!engine->ReadRecord(r, &earlier)) break;
      address = earlier.cells[cPAI2C_FWData::kAddressCell].toString();
    }
  }
  return IsShown(record, row, address);
}

bool cI2CFilter::IsShown(const PAReportRecord& row, int rowIndex, const QString& nackText) const {
  QString text = nackText;
  if (text.contains(QLatin1Char('*'))) text.chop(1);
  bool parsed = false;
  const int value = int(text.toUInt(&parsed, 16));
  const bool tenBit = parsed && text.size() == 3;
  if (record_[kAddressSetAt] && parsed && !tenBit) {
    const bool equal = (value & 0xFF) == Int(kAddressAt);
    if (equal != (Int(kAddressNotAt) != 0)) return false;
  }
  if (record_[kTenBitSetAt] && tenBit) {
    const bool equal = (value & 0x3FF) == Int(kTenBitAddressAt);
    if (equal != (Int(kTenBitNotAt) != 0)) return false;
  }
  const int k = std::min(Int(kPatternCountAt), int(kMaxPattern));
  if (record_[kPatternSetAt] && k > 0) {
    const QByteArray data = row.cells[cPAI2C_FWData::kDataCell].toByteArray();
    const int m = data.isEmpty() ? 0 : (data.size() - 1) / 2;
    // A row shorter than the pattern does not start with it.
    bool starts = k <= m;
    for (int i = 0; starts && i < k; ++i) starts = quint8(data[1 + i]) == Int(kPatternAt + 4 * i);
    // Without "Not" a row that starts with the pattern is hidden, with it
    // a row that does not.
    if (starts != (Int(kPatternNotAt) != 0)) return false;
  }
  const int rw = row.cells[cPAI2C_FWData::kRwCell].isValid() ? row.cells[cPAI2C_FWData::kRwCell].toInt() : 0;
  // An unset direction (0) matches nothing, not the rows without a code.
  if (rw != 0 && (rw == Int(kHideWritesAt) || rw == Int(kHideReadsAt))) return false;
  const bool nacked = nackText.contains(QLatin1Char('*'));
  if (Int(kHideAckedAt) && rowIndex != 0 && !nacked) return false;
  if (Int(kHideNackedAt) && nacked) return false;
  return true;
}
