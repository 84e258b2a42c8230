#pragma once

#include <QString>
#include <QtGlobal>

// One busy period limit of a storage-bus command as the busy period dialog
// edits it. Units index "ps", "ns", "us", "ms", "s"; pictures are 0 CMD38
// (erase), 1 CMD18 (read multiple blocks), 2 CMD25 (write multiple blocks).
struct BusyPeriodSetting {
  QString title;
  QString mainText;
  qint32 picture = 0;
  qint32 value = 0;
  qint32 unit = 3;
  qint32 defaultValue = 0;
  qint32 defaultUnit = -1;  // -1: the caller has none
};
