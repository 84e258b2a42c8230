#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

// The working state of one oscilloscope channel during one conversion. The
// values of the channel's file wait in a raw value file (8-byte doubles in
// the machine's order) that the state removes when it goes, so no value
// file outlives a conversion.
struct DsoConvertState {
  double highLevel = 0;  // a value above it reads 1 (file units)
  double lowLevel = 0;   // a value below it reads 0
  double maxValue = 0;
  double minValue = 0;
  QString valueFile;
  bool hasMore = false;
  bool analogShown = false;
  qint64 readPos = 0;  // byte position of the next value to convert
  qint64 leadPad = 0;  // words before the first value (trigger alignment)
  qint64 repeat = 0;   // words per value
  qint64 valueCount = 0;
  double unitDivisor = 1000000;  // microvolts per file unit

  DsoConvertState() = default;
  DsoConvertState(const DsoConvertState&) = delete;
  DsoConvertState& operator=(const DsoConvertState&) = delete;
  ~DsoConvertState() {
    if (!valueFile.isEmpty()) QFile::remove(valueFile);
  }
};
