#pragma once

#include <QString>
#include <QtGlobal>

struct DecodeTimeMarks;

// A request to save a report: the file, the rows (all, row numbers, or
// between cursors, the end possibly a duration after the begin) and how
// times are written. Filled by the report save commands and handed to the
// page's report save worker, which turns it into the writers' range.
struct RPT_SAVE_OPTION {
  // Bits of timeFlags.
  static constexpr int kTimeInSeconds = 1;
  static constexpr int kTimeStamps = 64;
  // Bits of rangeMode.
  static constexpr int kRows = 1;            // begin and end are row numbers; 0: cursor letters
  static constexpr int kEndIsDuration = 16;  // the end is durationPs after the begin

  QString path;
  QString folder;
  int rows = 0;
  int columns = 0;
  quint8 rangeGiven = 0;
  quint8 csv = 0;
  quint8 noHeader = 0;
  int timeFlags = kTimeStamps;
  // The page's cursor times, so that cursor letters can be resolved.
  const DecodeTimeMarks* cursorTimes = nullptr;
  int rangeMode = kRows;
  int begin = -1;
  int end = -1;
  int selection = -1;
  qint64 durationPs = 0;
};
