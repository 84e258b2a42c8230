#pragma once

#include "records/I2CBusRecordWriter.h"

#include <QString>
#include <QStringList>

// Writes a bus script in the notation of the tests: "S" START, "Sr"
// repeated START, "P" STOP, "E14" a record with event code 14, and bytes in
// hexadecimal with "N" after a NACKed one ("50N"), each 10 ticks apart.
inline void WriteI2CScript(sim::I2CBusRecordWriter& w, const QString& script, quint64 ticks = 10) {
  for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (token == QLatin1String("S")) {
      w.Start(ticks);
    } else if (token == QLatin1String("Sr")) {
      w.RepeatedStart(ticks);
    } else if (token == QLatin1String("P")) {
      w.Stop(ticks);
    } else if (token.startsWith(QLatin1Char('E'))) {
      w.Record(ticks, sim::I2CBusRecordWriter::EventWord(token.mid(1).toInt()));
    } else {
      const bool nack = token.endsWith(QLatin1Char('N'));
      w.Byte(ticks, quint8(token.left(nack ? token.size() - 1 : token.size()).toUInt(nullptr, 16)), nack);
    }
  }
}
