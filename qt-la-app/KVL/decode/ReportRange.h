#pragma once

#include <QtGlobal>

#include "decode/DecodeLabel.h"

// What the report save dialog asks to write: which rows (all, given row
// numbers, or between cursors), which columns, and how times are written.
// The decode reports read it when they save as text or CSV.
struct ReportRange {
  // Bits of options.
  static constexpr quint32 kSeconds = 1u << 0;     // times in seconds, else picoseconds
  static constexpr quint32 kUnit = 1u << 1;        // times with their unit
  static constexpr quint32 kRowNumbers = 1u << 3;  // row numbers
  static constexpr quint32 kTimeColumn = 1u << 6;  // write the time column
  // Bits of rangeMode.
  static constexpr quint32 kModeMask = 0x0F;        // 0 cursor to cursor, else row numbers
  static constexpr quint32 kEndIsLength = 1u << 4;  // the end is the start plus length

  qint32 defaultLastRow = 0;
  quint8 rowsGiven = 0;
  quint8 byCursor = 0;
  quint8 columnRangeA = 0;
  quint8 columnRangeB = 0;
  quint8 noHeader = 0;
  quint32 options = kTimeColumn;
  // Cursor times; a cursor is named by its letter ('A' = entry 0), 0 = none.
  const DecodeTimeMarks* cursors = nullptr;
  quint32 rangeMode = 0;
  quint32 start = 0;
  quint32 end = 0;
  qint32 firstColumn = -1;
  qint32 lastColumn = -1;
  qint64 length = 0;  // picoseconds
};
