#pragma once

#include "la/waveform/LiveWaveBuffer.h"

#include <QFont>
#include <QtGlobal>

#include <vector>

class WfmDataStore;

// What a row painter needs to know of the view: the store, the block
// summaries of the paint's snapshot, the column sample table and the
// displayed time range. The waveform area fills one per row render; the
// benchmarks and tests fill one without a widget.
struct WaveDrawContext {
  const WfmDataStore* store = nullptr;
  // Null, or a snapshot without blocks, when there are no summaries.
  const LiveWaveBuffer::Snapshot* summary = nullptr;
  // Entry i: the record in force at the left edge of pixel column i; the
  // last entry is the record count.
  const std::vector<qint64>* columnSample = nullptr;
  qint64 displayStart = 0;   // ps
  qint64 displayWidth = 1;   // ps across the waveform rectangle
  qint64 lastTimestamp = 0;  // ps
  qint64 drawnStart = 0;     // ps
  qint64 firstDrawIdx = 0;
  qint64 lastDrawIdx = 0;
  bool stateMode = false;
  // Option 2 "Waveform Display Type": 0 timing, 1 logic, 2 none, 3 timing without unit.
  int textMode = 0;
  // Option 3 "Expanded Waveform Color": 1 change by channel.
  int expandedColourMode = 1;
  QFont rowFont;

  qint64 Count() const;
  qint64 Entry(int i) const { return (*columnSample)[size_t(i)]; }
  int ColumnCount() const { return columnSample ? int(columnSample->size()) : 0; }
};
