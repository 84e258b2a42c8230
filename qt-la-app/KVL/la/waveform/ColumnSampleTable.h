#pragma once

#include "la/waveform/LiveWaveBuffer.h"

#include <QtGlobal>

#include <vector>

class WfmDataStore;

// The map from pixel columns of the waveform rectangle to records: one
// binary search per column, so building it costs the screen width times the
// logarithm of the capture length.
namespace ColumnSampleTable {

// Widest waveform rectangle (pixel columns) for which a table is built.
constexpr int kMaxColumns = 40959;

// Fills table with columns + 1 entries: entry i (0 <= i < columns) is the
// last record whose time stamp is at or before start + i x width / columns
// (the last record once that time reaches the last time stamp); the final
// entry is the record in force at start + width, or the record count once
// the view reaches the last time stamp. firstIdx/lastIdx bound the searches. False and
// the table untouched for an empty store or too many columns.
// With block summaries, each search first narrows to one block of records by
// the summaries' block times (a small contiguous array), so the searches in
// the store touch one block instead of striding across the capture.
bool Build(const WfmDataStore* store, qint64 start, qint64 width, int columns, qint64 firstIdx,
           qint64 lastIdx, std::vector<qint64>* table, const LiveWaveBuffer::Snapshot* summary = nullptr);

}  // namespace ColumnSampleTable
