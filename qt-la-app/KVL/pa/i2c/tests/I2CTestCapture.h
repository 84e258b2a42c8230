#pragma once

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/i2c/I2CRecordFields.h"
#include "records/I2CBusRecordWriter.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

// A protocol page of the I2C family without the page: the module selected
// from the protocol table, its report lists, and device records written by
// the analyzer's record writer in the layout of the settings' rate.
class I2CTestCapture {
 public:
  explicit I2CTestCapture(int protocolId) {
    context.SelectProtocol(protocolId);
    context.GetFWData()->SetReportLists(&mainMutex, &secondMutex, &rows, &second);
  }

  int RecordBytes() const {
    const quint8* r = static_cast<const quint8*>(const_cast<PAProtocolContext&>(context).GetParamArea());
    const quint64 rate = qFromLittleEndian<quint64>(r + cProtocolParam::kSampleRateAt);
    return I2CRecordBytes(rate, context.ProtocolId(), r[cProtocolParam::kLaModeAt] != 0);
  }

  // A writer for the records of one capture.
  sim::I2CBusRecordWriter Writer() {
    bytes.clear();
    return sim::I2CBusRecordWriter(bytes, RecordBytes());
  }

  // One capture of the written records, in blocks of blockBytes.
  void Capture(int blockBytes = 1 << 20) {
    const char* data = reinterpret_cast<const char*>(bytes.data());
    const int total = int(bytes.size());
    if (total == 0) {
      context.FeedCaptureData(nullptr, 0, 3);
    }
    for (int at = 0; at < total; at += blockBytes)
      context.FeedCaptureData(data + at, qMin(blockBytes, total - at), at == 0 ? 3 : 1);
    context.FeedCaptureData(nullptr, 0, 0);
  }

  PAReportRecord Row(qint64 i) { return *rows.at(i); }
  qint64 RowCount() const { return rows.count(); }
  QString Text(qint64 row, int cell) {
    const QVariant v = rows.at(row)->cells[cell];
    return v.isValid() ? v.toString() : QString();
  }
  QString Hex(qint64 row, int cell) {
    return QString::fromLatin1(rows.at(row)->cells[cell].toByteArray().toHex(' '));
  }

  PAProtocolContext context;
  QMutex mainMutex, secondMutex;
  zQListFileExt<PAReportRecord> rows, second;
  std::vector<uint8_t> bytes;
};
