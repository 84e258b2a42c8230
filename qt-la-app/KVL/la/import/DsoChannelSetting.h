#pragma once

#include <QString>
#include <QtGlobal>

// How one oscilloscope text file of the import wizard is read: one slot of
// the channel list, which also gives the digital channel number. A slot is
// in use when it has a source path. Also carries the settings of the
// separated digital text page to its reader.
struct DsoChannelSetting {
  qint32 slot = 0;
  QString name;
  QString sourcePath;
  qint32 inputType = 0;  // 0 single-ended, 1 differential Data+, 2 Data-
  qint32 voltUnit = 0;   // 0 V, 1 mV, 2 uV
  qint32 dataColumn = 1;
  qint32 thresholdUv = 1600000;
  qint32 startRow = 1;
  char separator = ',';
  qint64 intervalPs = 1000;
  qint32 rateRefRow = 1;
  qint32 rateRefColumn = 1;
  qint32 triggerRow = 1;
  qint32 triggerRefColumn = 1;
  qint32 triggerRefRow = 1;
  bool rateManual = true;
  bool triggerManual = true;
  bool showAnalog = true;

  void Reset(qint32 slotNumber) {
    *this = DsoChannelSetting();
    slot = slotNumber;
  }
  bool InUse() const { return !sourcePath.isEmpty(); }
};
