#pragma once

#include <QString>

// "%1:%2:%3": hours, minutes and seconds of a span in milliseconds, two
// digits each with leading zeros (hours grow past two digits).
inline QString FormatElapsedTime(qint64 ms) {
  if (ms < 0) ms = 0;
  const qint64 s = ms / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}
