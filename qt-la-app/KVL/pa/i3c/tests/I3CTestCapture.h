#pragma once

#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/i3c/cPAI3C_FWData.h"
#include "records/I3CBusRecordWriter.h"

#include <functional>

// An I3C page without the page: the module from the protocol table, its
// report lists, and records written by the analyzer's I3C record writer.
class I3CTestCapture : public I2CTestCapture {
 public:
  I3CTestCapture() : I2CTestCapture(820) {}

  cPAI3C_FWData* Engine() { return static_cast<cPAI3C_FWData*>(context.GetFWData()); }

  // One capture of what script writes; staticPath: the static-address file
  // the capture start reads instead of the work folder's.
  void Run(const std::function<void(sim::I3CBusRecordWriter&)>& script,
           const QString& staticPath = QString()) {
    bytes.clear();
    sim::I3CBusRecordWriter w(bytes, RecordBytes());
    script(w);
    context.FeedCaptureData(nullptr, 0, 3);
    Engine()->LoadCustomStaticAddresses(staticPath);
    context.FeedCaptureData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 1);
    context.FeedCaptureData(nullptr, 0, 0);
  }

  QString Cell(qint64 row, int cell) { return Text(row, cell); }
  // The first row whose cell holds text, -1 when none.
  qint64 FindRow(int cell, const QString& text) {
    for (qint64 r = 0; r < RowCount(); ++r)
      if (Text(r, cell) == text) return r;
    return -1;
  }
};
