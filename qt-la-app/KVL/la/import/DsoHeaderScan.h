#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the first ten lines of an oscilloscope text file say about its
// sampling interval and trigger position ("SampleInterval,2e-9",
// "SamplingRate,5e8", "TriggerPosition,101", ...). Keys ignore case and the
// quotes, apostrophes and blanks around them; the value is the next field.
struct DsoHeaderScan {
  static constexpr int kLines = 10;

  bool scanned = false;  // ten lines and a separator were found
  char separator = ',';
  bool intervalFound = false;
  bool rateKey = false;  // the value was a rate, not an interval
  double intervalSeconds = 0;
  qint64 intervalPs = 0;
  qint32 rateRefRow = 0;     // 1-based line of the key
  qint32 rateRefColumn = 0;  // 1-based column of the key
  bool triggerFound = false;
  qint32 triggerRow = 0;
  qint32 triggerRefRow = 0;
  qint32 triggerRefColumn = 0;

  // Scans the lines as read from the file, each with its line end.
  static DsoHeaderScan Scan(const QList<QByteArray>& lines);
  // Reads the first ten lines of the file; a file that cannot be opened or
  // has fewer lines is not scanned.
  static DsoHeaderScan ScanFile(const QString& path);
};
