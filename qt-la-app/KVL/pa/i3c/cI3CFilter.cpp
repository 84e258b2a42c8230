#include "pa/i3c/cI3CFilter.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/i3c/cPAI3C_FWData.h"

#include <QtEndian>

cI3CFilter::cI3CFilter(PAProtocolContext* context) : cProtocolFilter(context, storage_) {
  ClearFilter(kRecordBytes);
}

qint32 cI3CFilter::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cI3CFilter::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

bool cI3CFilter::SetFilterData(const void* record) {
  if (!record) {
    ClearFilter(kRecordBytes);
    return true;
  }
  return cProtocolFilter::SetFilterData(record);
}

bool cI3CFilter::PrepareFilter(int) { return true; }

int cI3CFilter::KindOfFrameType(int index) {
  static const int kKinds[6] = {0, 15, 4, 3, 2, 9};
  return index >= 1 && index <= 5 ? kKinds[index] : -1;
}

int cI3CFilter::RowKind(const PAReportRecord& row) {
  const int kind = row.flags & 0x7F;
  if (kind != 0) return kind;
  // An error row keeps its packet's state in cell 0, or in its blob when a
  // repeated START cut the row from its packet.
  int state = -1;
  const QVariant& cell = row.cells[cPAI3C_FWData::kStateCell];
  if (cell.isValid()) {
    state = cell.toInt();
  } else {
    const QByteArray blob = row.cells[cPAI3C_FWData::kRawCell].toByteArray();
    if (blob.size() > 8 && blob[0] == 3) state = quint8(blob[8]);
  }
  switch (state) {
    case 2:
      return 15;
    case 5:
    case 8:
    case 15:
      return 3;
    case 6:
      return 2;
    case 3:
    case 7:
      return 4;
    case 18:
      return 6;
    case -1:
      return 0;
    default:
      return 9;
  }
}

bool cI3CFilter::IsShown(const PAReportRecord& row) const {
  const int count = qBound(0, Int(kCountAt), int(kMaxConditions));
  if (!IsFilterOn() || count == 0) return true;
  const int kind = RowKind(row);
  const QVariant& cccCell = row.cells[cPAI3C_FWData::kCccCell];
  const int ccc = cccCell.isValid() ? (cccCell.toInt() & 0xFF) : -1;
  bool matched = false;
  for (int i = 0; i < count && !matched; ++i) {
    const int type = Int(kFrameTypeAt + 4 * i);
    const int command = Int(kCommandAt + 4 * i);
    const bool typeMatches = type == 0 || kind == KindOfFrameType(type);
    const bool commandMatches = command == 0 || (ccc >= 0 && command == ccc + 1);
    matched = typeMatches && commandMatches;
  }
  const bool show = record_[kShowAt] != 0;
  return matched ? show : !show;
}

bool cI3CFilter::IsRowShown(int row, int) {
  if (!IsFilterOn() || !context() || !context()->engine) return true;
  PAReportRecord record;
  if (!context()->engine->ReadRecord(row, &record)) return true;
  return IsShown(record);
}
