#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// One I3C bus packet being collected, from its START (or the repeated
// START that cut it) to the next START, repeated START or STOP. The I3C
// engine keeps eight and the MCTP-over-I3C engine reuses them.
struct I3CPacketSlot {
  qint32 count = 0;  // repeated STARTs since the START (or 7E/W, Hot-Join)
  qint32 state = 0;  // I3CBusState
  qint32 kind = 32;  // I3CBusKind of the last symbol
  quint8 overflow = 0;
  qint32 ccc = -1;
  QVector<qint64> times;
  QVector<quint8> symbols;
  QVector<quint8> preambleBits;
  QVector<quint16> data;
  qint32 wordPhase = 0;
  QVector<quint8> tBits;
  QVector<quint8> parityBits;
  QVector<qint32> errors;
  QVector<QString> notes;

  void Reset();
  // As Reset, but the packet's count, state, kind and CCC stay.
  void ClearLists();
};
