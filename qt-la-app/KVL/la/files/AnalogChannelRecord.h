#pragma once

#include <QByteArray>
#include <QtGlobal>

// One analog (oscilloscope) channel of a converted capture, as the
// capture-settings block of a converted page stores it. Values A, B and C
// are carried over from the source file unchanged in meaning.
struct AnalogChannelRecord {
  double valueA = 0;
  double valueC = 0;
  double valueB = 0;
  double reserved = 0;
  qint32 attenuation = 1;  // probe factor, 1 or 10
  qint16 reserved2 = 0;
  qint16 reserved3 = 0;
  qint64 dataBytes = 0;  // bytes in data; 0 without samples
  qint32 triggerOffset = 0;
  qint64 psPerSample = 0;
  QByteArray data;  // the channel's samples; empty without samples
  qint32 kind = 0;  // sample kind 9, 4, 8, 2, 6, 7, 1 or 0
};
