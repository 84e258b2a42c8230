#include "ethernet/window/EthRptCell.h"

#include "ethernet/dissect/EthReportTexts.h"

EthRptCell MakeTextCell(const QString& text) { return {text, text}; }

EthRptCell MakeNumberCell(int64_t value) { return {QString::number(value), QVariant(qlonglong(value))}; }

EthRptCell MakeCountCell(int64_t value) {
  if (value > 0) return {QString::number(value), QVariant(qlonglong(value))};
  return {QString(), QVariant(qlonglong(-1))};
}

EthRptCell MakeDurationCell(int64_t picoseconds) {
  return {FormatDurationUnits(uint64_t(picoseconds)), QVariant(qlonglong(picoseconds))};
}

EthRptCell MakeOptionalDurationCell(bool has, int64_t picoseconds) {
  if (has) return MakeDurationCell(picoseconds);
  return {QString(), QVariant(qlonglong(-1))};
}

EthRptCell MakeSecondsCell(uint64_t picoseconds) {
  return {FormatPsAsSeconds(picoseconds), QVariant(qulonglong(picoseconds))};
}
