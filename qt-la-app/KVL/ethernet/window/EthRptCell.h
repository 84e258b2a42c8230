#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// One cell of an Ethernet report table: what is shown (and searched and
// exported) and the value the column sorts by, so that numbers sort as
// numbers and empty counts sort before every real one.
struct EthRptCell {
  QString text;
  QVariant sort_value;
};

EthRptCell MakeTextCell(const QString& text);
EthRptCell MakeNumberCell(int64_t value);
// Empty with sort value -1 unless the value is above 0.
EthRptCell MakeCountCell(int64_t value);
EthRptCell MakeDurationCell(int64_t picoseconds);
EthRptCell MakeOptionalDurationCell(bool has, int64_t picoseconds);
EthRptCell MakeSecondsCell(uint64_t picoseconds);
